#include "tests/support/TestEngine.h"

#include "platform/engine/ComponentTypes.h"

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StaticReset.h"

namespace jextest {

TempDir::TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto p = base / ("jextest-" + std::to_string(rd()) + std::to_string(rd()));
        if (std::filesystem::create_directory(p)) {
            path_ = p;
            break;
        }
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void EngineTest::SetUp() {
    engine::RegisterComponentTypes(engine::EngineComponentTypes());
    engine::ResetStatics();
    std::filesystem::create_directories(persistent());
    std::filesystem::create_directories(package());
    engine::Application::SetFolders(persistent(), package());
}

void EngineTest::TearDown() {
    engine::ResetStatics();
}

void EngineTest::Step(int n, double dt) {
    for (int i = 0; i < n; ++i) engine::Engine::Step(dt);
}

bool StepUntilImpl(const std::function<bool()>& done, double wallSeconds, double dt) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine::Engine::Step(dt);
        engine::Engine::WaitUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(1));
    }
    return true;
}

std::vector<std::string> EngineTest::Lines(engine::LogType t) {
    std::vector<std::string> out;
    for (auto& e : engine::Log::Entries())
        if (e.type == t) out.push_back(e.message);
    return out;
}

bool EngineTest::Logged(engine::LogType t, const std::string& needle) {
    for (auto& l : Lines(t))
        if (l.find(needle) != std::string::npos) return true;
    return false;
}

void WriteFile(const std::filesystem::path& p, const std::string& content) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
}

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace jextest
