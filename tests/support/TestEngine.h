#pragma once
// The fixture every test that touches the engine uses: fresh statics, fresh folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Log.h"

namespace jextest {

// A new empty folder under the system's temporary folder, removed by the destructor.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Runs n frames of dt seconds each.
    static void Step(int n = 1, double dt = 1.0 / 60);
    // Steps frames until done() holds or the wall-clock limit passes; true when it held.
    template <class F>
    static bool StepUntil(F done, double wallSeconds = 10, double dt = 1.0 / 60);

    // Log lines of a type since SetUp.
    static std::vector<std::string> Lines(engine::LogType t);
    static bool Logged(engine::LogType t, const std::string& needle);

    std::string persistent() const { return (root_.path() / "data").string(); }
    std::string package() const { return (root_.path() / "package").string(); }
    const std::filesystem::path& root() const { return root_.path(); }

  private:
    TempDir root_;
};

bool StepUntilImpl(const std::function<bool()>& done, double wallSeconds, double dt);

template <class F>
bool EngineTest::StepUntil(F done, double wallSeconds, double dt) {
    return StepUntilImpl(std::function<bool()>(done), wallSeconds, dt);
}

// Writes a file, creating its folders.
void WriteFile(const std::filesystem::path& p, const std::string& content);
std::string ReadFile(const std::filesystem::path& p);

}  // namespace jextest
