// jexserve as a process: what it serves below its folder, what it refuses, and the faults a test asks
// for, spoken to by cpp-httplib's client.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/GameServerProcess.h"
#include "tests/support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
using jextest::GameServerProcess;

// Builds a fresh folder tree for each test, runs the server binary on it as a child process and
// talks to it over loopback. A file beside the root, and links in and out of it, give forbidden
// paths a real target, so a leak would show as a 200. Tests call Start first and then Client,
// which reads the port from the running process.
class JexserveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = tmp.path() / "cdn";
        jextest::WriteFile(root / "android1705" / "res_1.zip", Payload());
        jextest::WriteFile(root / "config.json", "{}");
        jextest::WriteFile(root / "a" / "b" / "c.txt", "deep");
        jextest::WriteFile(tmp.path() / "secret.txt", "outside");
        fs::create_symlink(tmp.path() / "secret.txt", root / "out-link");
        fs::create_symlink(root / "config.json", root / "in-link");
        fs::create_directory_symlink(tmp.path(), root / "dir-link");
    }

    static std::string Payload() {
        std::string s;
        // The period of 23 shares no factor with power-of-two buffer sizes, so a dropped or
        // swapped block shifts the letters and the comparison fails. Byte 4096, for example, is
        // 'c', not 'a', since 4096 % 23 is 2.
        for (int i = 0; i < 300000; ++i) s += static_cast<char>('a' + i % 23);
        return s;
    }

    std::unique_ptr<GameServerProcess> Start(std::vector<std::string> args) {
        // The common options go in front, so an empty list still gives a complete command line.
        args.insert(args.begin(), {"--root", root.string(), "--quiet"});
        return std::make_unique<GameServerProcess>(JEXSERVE_PATH, args);
    }

    static httplib::Client Client(const GameServerProcess& s) {
        httplib::Client c("127.0.0.1", s.port());
        // A server that stops sending fails the request after 10 seconds instead of hanging the
        // test.
        c.set_read_timeout(10, 0);
        return c;
    }

    jextest::TempDir tmp;
    fs::path root;
};

TEST_F(JexserveTest, ServesFilesBelowItsFolderOnly) {
    auto server = Start({});
    auto client = Client(*server);
    // The encoded dot paths lead to a file that exists: from /a, two steps up reach the folder
    // holding secret.txt. Their 404 therefore shows a refusal, not a missing file.
    struct Case {
        std::string path;
        int status;
        std::string body;  // checked for 200 only
    } cases[] = {
        {"/config.json", 200, "{}"},
        {"/config.json?t=133497000000000000", 200, "{}"},
        {"/a/b/c.txt", 200, "deep"},
        {"/android1705/res_1.zip", 200, Payload()},
        {"/missing.zip", 404, ""},
        {"/a", 404, ""},  // a folder
        {"/", 404, ""},
        {"/out-link", 404, ""},  // links are not followed, wherever they point
        {"/in-link", 404, ""},
        {"/dir-link/secret.txt", 404, ""},
        {"/a/%2e%2e/%2e%2e/secret.txt", 404, ""},
        {"/a/b/%2E%2E/%2E%2E/%2E%2E/secret.txt", 404, ""},
        {"/config.json%00.txt", 404, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto res = client.Get(c.path.c_str());
        // The result is empty when the transport fails, so it must be checked before it is
        // dereferenced.
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status);
        if (c.status == 200) {
            EXPECT_EQ(res->body, c.body);
        }
    }
    auto head = client.Head("/android1705/res_1.zip");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->get_header_value("Content-Length"), std::to_string(Payload().size()));
}

TEST_F(JexserveTest, StatusFaultsAnswerTheMatchingPathsAndSigusr2DropsThem) {
    // Both rules apply side by side. The first matches /config.json?t=1 although the request ends
    // in a query, so the pattern is held against the path alone.
    auto server = Start({"--fault", "404=*.json", "--fault", "500=/android1705/*"});
    auto client = Client(*server);
    struct Case {
        const char* path;
        int status;
    } faulted[] = {{"/config.json?t=1", 404}, {"/android1705/res_1.zip", 500}, {"/a/b/c.txt", 200}};
    for (const auto& c : faulted) {
        SCOPED_TRACE(c.path);
        auto res = client.Get(c.path);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status);
    }
    server->Signal(SIGUSR2);
    // The signal takes effect at some later moment, so the test polls, with about two seconds of
    // sleep in total. A failed request counts as not yet.
    for (int i = 0; i < 200; ++i) {
        auto res = client.Get("/config.json");
        if (res && res->status == 200) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "the faults stayed after SIGUSR2";
}

TEST_F(JexserveTest, CutSendsHalfOfTheAnnouncedBodyAndCloses) {
    auto server = Start({"--fault", "cut=*"});
    auto client = Client(*server);
    std::string got;
    std::string length;
    auto res = client.Get(
        "/android1705/res_1.zip",
        [&](const httplib::Response& r) {
            // The header is kept here, before the body arrives, because the failed request leaves
            // no response to read it from.
            length = r.get_header_value("Content-Length");
            return true;
        },
        [&](const char* data, std::size_t n) {
            got.append(data, n);
            return true;
        });
    EXPECT_FALSE(res);  // the body ended before its announced length
    EXPECT_EQ(length, std::to_string(Payload().size()));
    EXPECT_EQ(got, Payload().substr(0, Payload().size() / 2));
}

TEST_F(JexserveTest, StallHoldsTheSecondHalfUntilSigusr1ThenServesWhole) {
    auto server = Start({"--fault", "stall=*.zip"});
    std::promise<void> halfway;
    std::string got;
    // The task uses got and halfway by reference. Its future is declared after them and waits in
    // its destructor, so an early return from an ASSERT cannot leave the task with dead
    // references.
    auto pending = std::async(std::launch::async, [&] {
        auto client = Client(*server);
        bool told = false;
        auto res = client.Get("/android1705/res_1.zip", [&](const char* data, std::size_t n) {
            got.append(data, n);
            // Chunks after the release pass the size test too, and a second set_value would throw,
            // hence the flag.
            if (!told && got.size() >= Payload().size() / 2) {
                told = true;
                halfway.set_value();
            }
            return true;
        });
        return res && res->status == 200;
    });
    ASSERT_EQ(halfway.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    // Held: nothing past the half arrives while the stall stands.
    EXPECT_EQ(pending.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    // Reading got here relies on the stall: the task appends nothing between the promise and the
    // signal.
    EXPECT_EQ(got.size(), Payload().size() / 2);
    server->Signal(SIGUSR1);
    ASSERT_EQ(pending.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(pending.get());
    EXPECT_EQ(got, Payload());
    // The stall rule went with the release.
    auto client = Client(*server);
    // No signal follows this request, so a surviving rule would run it into the read timeout.
    auto again = client.Get("/android1705/res_1.zip");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->body, Payload());
}

TEST_F(JexserveTest, RefusesABadCommandLine) {
    struct Case {
        std::vector<std::string> args;
        int exit;
    } cases[] = {
        {{"--root", "/nonexistent-folder-of-jexserve"}, 1},
        {{"--root", ".", "--fault", "418=*"}, 1},
        {{"--root", ".", "--fault", "stall"}, 1},
        {{"--root", ".", "--port", "70000"}, 2},
        {{"--port", "0"}, 2},
        {{"--root", ".", "--bogus"}, 2},
    };
    for (const auto& c : cases) {
        std::string cmd = std::string(JEXSERVE_PATH);
        // The quotes keep the shell from expanding the * in a fault pattern.
        for (const auto& a : c.args) cmd += " '" + a + "'";
        SCOPED_TRACE(cmd);
        // std::system waits for the command to end, so each case must be one the server refuses.
        // It returns a wait status, from which WEXITSTATUS takes the exit code.
        int status = std::system((cmd + " >/dev/null 2>&1").c_str());
        EXPECT_EQ(WEXITSTATUS(status), c.exit);
    }
}

}  // namespace
