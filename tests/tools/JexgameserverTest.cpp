// jexgameserver as a process: its protocol, its index counting and its settings on the command line,
// spoken to by a plain socket with frames the packet library builds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "net/PbprocApi.h"
#include "tests/net/LoopbackPeer.h"
#include "tests/support/GameServerProcess.h"
#include "tests/support/TestEngine.h"

using namespace jex;

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Message {
    std::uint16_t id = 0, index = 0;
    std::string body;
    bool operator==(const Message&) const = default;
};

void PrintTo(const Message& m, std::ostream* os) {
    *os << m.id << "#" << m.index << " '" << m.body << "'";
}

void SendFrame(const jextest::Socket& s, std::uint16_t id, std::uint16_t index, const std::string& body) {
    s.SendAll(
        *pbproc::api::encode({reinterpret_cast<const std::uint8_t*>(body.data()), body.size()}, id, index));
}

// The next n frames from the server.
std::vector<Message> ReadFrames(const jextest::Socket& s, int n) {
    std::vector<Message> got;
    for (int i = 0; i < n; ++i) {
        Bytes head = s.Receive(8, 10);
        if (head.size() != 8) break;
        Bytes body = s.Receive(static_cast<std::size_t>(head[1] | head[2] << 8), 10);
        head.insert(head.end(), body.begin(), body.end());
        Message m;
        auto b = pbproc::api::decode(head, m.id, m.index);
        if (!b) break;
        m.body.assign(b->begin(), b->end());
        got.push_back(m);
    }
    return got;
}

class Jexgameserver : public jextest::EngineTest {};

TEST_F(Jexgameserver, AnswersLoginEchoAndPushesCountingIndexesPerConnection) {
    jextest::GameServerProcess server(JEXGAMESERVER_PATH, {});
    for (int connection = 0; connection < 2; ++connection) {
        jextest::Socket s = jextest::ConnectTo(server.port());
        SendFrame(s, 1001, 1, "alice");
        SendFrame(s, 1003, 2, std::string("bytes\0and more", 14));
        EXPECT_EQ(ReadFrames(s, 3), (std::vector<Message>{{1002, 1, "welcome alice"},
                                                          {2001, 2, "push 1"},
                                                          {1004, 3, std::string("bytes\0and more", 14)}}));
    }
}

TEST_F(Jexgameserver, TheSwitchSkipsTheSecondIndex) {
    jextest::GameServerProcess server(JEXGAMESERVER_PATH, {"--skip-index"});
    jextest::Socket s = jextest::ConnectTo(server.port());
    SendFrame(s, 1001, 1, "bob");
    SendFrame(s, 1003, 2, "x");
    auto got = ReadFrames(s, 3);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].index, 1);
    EXPECT_EQ(got[1].index, 3);
    EXPECT_EQ(got[2].index, 4);
}

TEST_F(Jexgameserver, ItsPacketSettingsComeFromTheCommandLine) {
    jextest::GameServerProcess server(JEXGAMESERVER_PATH,
                                      {"--magic-code", "90", "--expected-flag", "3", "--compress", "1"});
    pbproc::api::pbproc_set_magic_code(90);
    pbproc::api::pbproc_set_expected_flag(3);
    pbproc::api::pbproc_set_encode_compress(true);
    jextest::Socket s = jextest::ConnectTo(server.port());
    const std::string longName(500, 'z');
    SendFrame(s, 1001, 1, longName);
    auto got = ReadFrames(s, 2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].body, "welcome " + longName);
    EXPECT_EQ(got[1].body, "push 1");
    // Frames in the library's defaults do not fit these settings: nothing comes back.
    pbproc::api::pbproc_set_magic_code(0);
    pbproc::api::pbproc_set_expected_flag(0);
    SendFrame(s, 1003, 2, "x");
    EXPECT_TRUE(s.Receive(1, 0.3).empty());
}

TEST_F(Jexgameserver, AStreamWithoutTheFlagIsDropped) {
    jextest::GameServerProcess server(JEXGAMESERVER_PATH, {});
    jextest::Socket s = jextest::ConnectTo(server.port());
    s.SendAll(Bytes(16, 0x41));
    EXPECT_TRUE(s.AtEnd(10));
    // The server goes on serving others.
    jextest::Socket t = jextest::ConnectTo(server.port());
    SendFrame(t, 1003, 1, "still here");
    EXPECT_EQ(ReadFrames(t, 1), (std::vector<Message>{{1004, 1, "still here"}}));
}

TEST_F(Jexgameserver, BadArgumentsAreRefused) {
    for (const char* args : {"--port 70000", "--compress yes", "--what 1", "--magic-code"}) {
        std::string cmd = std::string(JEXGAMESERVER_PATH) + " " + args + " >/dev/null 2>&1";
        EXPECT_NE(std::system(cmd.c_str()), 0) << args;
    }
}

}  // namespace
