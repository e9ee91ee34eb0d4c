// The headless player as a process: arguments, limits and what it prints.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/TestEngine.h"

namespace {
struct Result {
    int code;
    std::string output;  // stdout and stderr
};

Result RunHost(const std::string& args) {
    std::string cmd = std::string(JEXHOST_PATH) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}
}  // namespace

TEST(Jexhost, BadArgumentsGetUsageAndCode2) {
    jextest::TempDir dir;
    const std::string pkg = " --package " + dir.str() + " --data " + dir.str() + "/data";
    for (const std::string& args :
         {std::string(""), std::string("--package ") + dir.str(), pkg + " --frames -1", pkg + " --dt 0",
          pkg + " --seconds abc", pkg + " --bogus",
          std::string("--package /no/such/folder --data ") + dir.str()}) {
        auto r = RunHost(args);
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_NE(r.output.find("usage: jexhost --package DIR --data DIR"), std::string::npos) << args;
    }
}

TEST(Jexhost, StopsAtFramesOrSimulatedSeconds) {
    jextest::TempDir dir;
    const std::string pkg = " --package " + dir.str() + " --data " + dir.str() + "/data";
    auto frames = RunHost(pkg + " --frames 3 --dt 0.001");
    EXPECT_EQ(frames.code, 0);
    EXPECT_NE(frames.output.find("ran 3 frames"), std::string::npos) << frames.output;
    EXPECT_NE(frames.output.find("loading scene 'start'"), std::string::npos) << frames.output;

    auto seconds = RunHost(pkg + " --seconds 0.05 --dt 0.01");
    EXPECT_EQ(seconds.code, 0);
    EXPECT_NE(seconds.output.find("ran 5 frames, 0.050 s of game time"), std::string::npos) << seconds.output;
}

TEST(Jexhost, RunsTheSampleScriptsFromAnEncryptedBundle) {
    jextest::TempDir dir;
    namespace fs = std::filesystem;
    fs::copy(std::string(JEX_SAMPLE_DIR) + "/package", dir.path() / "package", fs::copy_options::recursive);
    const std::string pkg = (dir.path() / "package").string();
    std::string cmd = std::string(JEXPACK_PATH) + " scripts --src " + JEX_SAMPLE_DIR + "/scripts --out " +
                      pkg + "/assets/android/lua.u3d --des-out " + pkg +
                      "/resources/des.json > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    auto r = RunHost(" --package " + pkg + " --data " + dir.str() + "/data --frames 40 --dt 0.02");
    EXPECT_EQ(r.code, 0) << r.output;
    for (const char* want : {"binding 100%", "[screen] main: the script host is running, 1.7.5",
                             "[screen] LuaGameManager: started on, _Singleton_", "[screen] main: 30 frames",
                             "[screen] LuaGameManager: quit"})
        EXPECT_NE(r.output.find(want), std::string::npos) << want << "\n" << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
}

TEST(Jexhost, ABundleThatCannotBeOpenedIsReported) {
    jextest::TempDir dir;
    const std::string pkg = (dir.path() / "package").string();
    jextest::WriteFile(dir.path() / "package/assets/android/lua.u3d", "not encrypted at all, not a bundle");
    jextest::WriteFile(
        dir.path() / "package/resources/des.json",
        R"({"KEY":"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=","IV":"AAAAAAAAAAAAAAAAAAAAAA==","version":"x"})");
    auto r = RunHost(" --package " + pkg + " --data " + dir.str() + "/data --frames 10 --dt 0.02");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.output.find("[error] The script bundle lua.u3d could not be opened"), std::string::npos)
        << r.output;
}
