// The headless player as a process: arguments, limits and what it prints.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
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
