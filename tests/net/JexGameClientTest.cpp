// The server connection as scripts drive it: callbacks written in Lua, frames built and read by the
// packet library, and on the far side a real TCP peer on 127.0.0.1 (or, for the exact timing of the
// reports and the step's error road, a scripted transport). Report delays are counted by stepping
// frames of exact sizes; only waits for the real socket poll the wall clock, each bounded.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "net/JexGameClient.h"
#include "net/NetBindings.h"
#include "net/PbprocApi.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/lua/EngineBindings.h"
#include "tests/net/LoopbackPeer.h"
#include "tests/platform/LuaTestFixture.h"
#include "tests/support/GameServerProcess.h"

using namespace jex;

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr double kDt = 0.125;  // exact in binary: four frames make 0.5 s, not more

Bytes Frame(const std::string& body, std::uint16_t id, std::uint16_t index) {
    return *pbproc::api::encode({reinterpret_cast<const std::uint8_t*>(body.data()), body.size()}, id, index);
}

// A transport whose outcomes the test decides.
class ScriptedTransport final : public ISocketClient {
  public:
    int add_SocketMessageReceivedFromServer(ReceivedHandler h) override {
        received = std::move(h);
        return 1;
    }
    void remove_SocketMessageReceivedFromServer(int) override { received = nullptr; }
    int add_ConnectHandler(ConnectResultHandler h) override {
        connected = std::move(h);
        return 1;
    }
    void remove_ConnectHandler(int) override { connected = nullptr; }
    int add_CloseHandler(CloseResultHandler h) override {
        closed = std::move(h);
        return 1;
    }
    void remove_CloseHandler(int) override { closed = nullptr; }
    void Dispose() override {
        received = nullptr;
        connected = nullptr;
        closed = nullptr;
        ++disposed;
    }
    void Close() override { ++closes; }
    void Update() override {
        ++updates;
        if (throwInUpdate) throw std::runtime_error("socket gone");
    }
    void Connect(const std::string& a, int p) override { target = a + ":" + std::to_string(p); }
    void SendMessageToServer(std::optional<Bytes> data) override { sent.push_back(std::move(data)); }

    void Result(bool ok) { connected(*this, CreateConnectionAsyncArgs{ok}); }
    void Closed(std::string why) { closed(*this, SocketMessageArgs{std::move(why)}); }
    void Receive(const Bytes& bytes) {
        SocketMessageReceivedFromServer e;
        e.Message = StateObject::SpawnBuffer();
        std::copy(bytes.begin(), bytes.end(), e.Message.get());
        e.BytesTransferred = static_cast<int>(bytes.size());
        received(*this, e);
    }

    ReceivedHandler received;
    ConnectResultHandler connected;
    CloseResultHandler closed;
    std::string target;
    std::vector<std::optional<Bytes>> sent;
    int disposed = 0, closes = 0, updates = 0;
    bool throwInUpdate = false;
};

class GameClient : public jextest::LuaTest {
  protected:
    void SetUp() override {
        LuaTest::SetUp();
        for (auto reg : jexlua::EngineBindList()) reg(lua->state());
        for (auto reg : NetBindList()) reg(lua->state());
        lua->DoString(R"(
            events = {}
            local function note(s) events[#events + 1] = s end
            client = JexGameClient.Instance
            client.OnConnectCallback = function(ok) note("connect " .. tostring(ok)) end
            client.OnClose = function() note("close") end
            client.OnGetServerMessage = function(bytes, id) note(id .. " " .. bytes) end
        )");
        client = JexGameClient::Instance();
        ASSERT_NE(client, nullptr);
    }
    void TearDown() override {
        JexGameClient::SetTransportFactoryForTests(nullptr);
        LuaTest::TearDown();
    }

    // Scripted transports, one a connect attempt.
    void UseScripted() {
        JexGameClient::SetTransportFactoryForTests([this] {
            transports.push_back(std::make_shared<ScriptedTransport>());
            return transports.back();
        });
    }
    ScriptedTransport& Current() { return *transports.back(); }
    // A scripted transport that has reported a successful connect.
    void ScriptedConnection() {
        UseScripted();
        ConnectNow();
        Current().Result(true);
    }
    // Starts a connect and runs the frame in which the attempt begins.
    void ConnectNow(const std::string& code = "client:ConnectToServer('127.0.0.1', 7001)") {
        lua->DoString(code);
        Step(1, kDt);
    }

    std::string Events() {
        std::string all;
        auto list = lua->Global("events");
        for (std::size_t i = 1; i <= list.Length(); ++i)
            all += (all.empty() ? "" : "|") + list.RawGet(static_cast<lua_Integer>(i)).ToString();
        lua->DoString("events = {}");
        return all;
    }

    // Waits on the wall clock (bounded) for something the pool threads do, without stepping.
    template <class F>
    static bool WaitFor(F done, double seconds = 10) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // The script's client connects to listener on 127.0.0.1; the peer's end (invalid when none came).
    jextest::Socket ConnectToListener(jextest::Listener& listener) {
        lua->DoString("client:ConnectToServer('127.0.0.1', " + std::to_string(listener.port()) + ")");
        Step(1, kDt);
        return listener.Accept(10);
    }

    JexGameClient* client = nullptr;
    std::vector<std::shared_ptr<ScriptedTransport>> transports;
};

TEST_F(GameClient, TheConnectResultIsReportedOnceHalfASecondOfScaledTimeHasPassed) {
    UseScripted();
    lua->DoString("client:ConnectToServer('10.0.0.1', 7001)");
    EXPECT_TRUE(transports.empty()) << "the attempt starts in a later frame, also without a delay";
    Step(1, kDt);
    ASSERT_EQ(transports.size(), 1u);
    EXPECT_EQ(Current().target, "10.0.0.1:7001");
    Current().Result(true);
    EXPECT_TRUE(client->isConnected());
    Step(4, kDt);  // 0.5 s: not more than the delay yet
    EXPECT_EQ(Events(), "");
    Step(1, kDt);
    EXPECT_EQ(Events(), "connect true");
    Step(10, kDt);
    EXPECT_EQ(Events(), "") << "reported once";

    // A failed result is reported the same way, and brings no OnClose.
    ConnectNow();
    Current().Result(false);
    Step(5, kDt);
    EXPECT_EQ(Events(), "connect false");
}

TEST_F(GameClient, AtTimeScaleZeroNothingIsReportedAndADelayedConnectNeverStarts) {
    ScriptedConnection();
    engine::Time::SetTimeScale(0);
    Step(100, kDt);
    EXPECT_EQ(Events(), "");
    lua->DoString("client:ConnectToServer('127.0.0.1', 7002, 0.25)");
    Step(100, kDt);
    EXPECT_EQ(transports.size(), 1u);
    engine::Time::SetTimeScale(1);
    Step(5, kDt);
    EXPECT_EQ(transports.size(), 2u) << "the delayed attempt starts once time runs";
}

TEST_F(GameClient, MessageIndexesCountFromOneAfterEachResultAndWrap) {
    UseScripted();
    lua->DoString("client:SendMessage('x', 1)");
    EXPECT_EQ(client->messageIndex(), 0) << "no transport: nothing happens";
    ConnectNow();
    lua->DoString("client:SendMessage('early', 1)");  // the transport drops it while pending
    Current().Result(true);
    lua->DoString("client:SendMessage('hello', 300)");
    ASSERT_EQ(Current().sent.size(), 2u);
    std::uint16_t id = 0, index = 0;
    auto body = pbproc::api::decode(*Current().sent[1], id, index);
    ASSERT_TRUE(body);
    EXPECT_EQ(std::string(body->begin(), body->end()), "hello");
    EXPECT_EQ(id, 300);
    EXPECT_EQ(index, 1);
    for (int i = 0; i < 65534; ++i) client->SendMessage({}, 2);
    EXPECT_EQ(client->messageIndex(), 65535);
    client->SendMessage({}, 2);
    EXPECT_EQ(client->messageIndex(), 0);

    // After a close the index still advances while the transport drops the frame.
    lua->DoString("client:Close()");
    EXPECT_EQ(client->messageIndex(), 0);
    lua->DoString("client:SendMessage('late', 1)");
    EXPECT_EQ(client->messageIndex(), 1);
}

TEST_F(GameClient, AMismatchedIndexIsLoggedAndDeliveredAndTheCounterGoesOn) {
    ScriptedConnection();
    Current().Receive(Frame("a", 7, 1));
    Current().Receive(Frame("b", 7, 5));
    Current().Receive(Frame("c", 7, 3));
    Step(1, kDt);
    EXPECT_EQ(Events(), "7 a|7 b|7 c");
    auto errors = Lines(engine::LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "MessageIndex Error. id:7, receive:5, expect:2");
    EXPECT_EQ(client->receiveMessageIndex(), 3);
}

TEST_F(GameClient, FramesWhileNotConnectedAreDroppedWithoutCounting) {
    UseScripted();
    ConnectNow();
    Current().Receive(Frame("a", 7, 1));
    Step(1, kDt);
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(client->receiveMessageIndex(), 0);
    // A frame the packet library refuses is counted and not delivered.
    Current().Result(true);
    Bytes bad = Frame("zz", 7, 1);
    bad[7] ^= 0x01;  // a flag other than the one the library expects
    Current().Receive(bad);
    Current().Receive(Frame("ok", 7, 2));
    Step(1, kDt);
    EXPECT_EQ(Events(), "7 ok");
}

TEST_F(GameClient, TheStepsErrorRoadClosesAndReportsInTheSameStep) {
    ScriptedConnection();
    Step(5, kDt);
    EXPECT_EQ(Events(), "connect true");
    Current().throwInUpdate = true;
    Step(1, kDt);
    EXPECT_TRUE(Logged(engine::LogType::Error, "JexGameClient, Update Error. (socket gone)"));
    EXPECT_EQ(Events(), "close");
    EXPECT_FALSE(client->isConnected());
    // A Lua error in a callback is the binding layer's to log, not the step's error road.
    Current().throwInUpdate = false;
    Current().Result(true);
    lua->DoString("client.OnGetServerMessage = function(bytes, id) note_missing_global() end");
    Current().Receive(Frame("a", 7, 1));
    Step(1, kDt);
    EXPECT_TRUE(Logged(engine::LogType::Error, "note_missing_global"));
    EXPECT_TRUE(client->isConnected()) << "a Lua error in a callback closes nothing";
    EXPECT_EQ(Events(), "");
}

TEST_F(GameClient, ClosesFromTheTransportAreLoggedAndReportedOnce) {
    ScriptedConnection();
    Step(5, kDt);
    Events();
    Current().Closed("NetWork, SendMessage Error:broken pipe");
    lua->DoString("client:Close()");  // in the same frame: still one close
    Step(1, kDt);
    EXPECT_TRUE(Logged(engine::LogType::Info, "NetWork, SendMessage Error:broken pipe"));
    EXPECT_EQ(Events(), "close");
    Step(3, kDt);
    EXPECT_EQ(Events(), "");
    // A result and a close that both wait: the result first, with the state of that moment.
    ConnectNow();
    Current().Result(true);
    Step(4, kDt);
    Current().Closed("NetWork, Connect TimeOut.");
    Step(1, kDt);
    EXPECT_EQ(Events(), "connect false|close");
}

TEST_F(GameClient, DisposeReportsNothingAndKeepsTheMessageCallback) {
    ScriptedConnection();
    lua->DoString("client:Dispose()");
    EXPECT_EQ(Current().disposed, 1);
    Step(10, kDt);
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(Eval("client.OnClose, client.OnConnectCallback, type(client.OnGetServerMessage)"),
              "nil,nil,function");
    ConnectNow();
    Current().Result(true);
    Current().Receive(Frame("again", 9, 1));
    Step(1, kDt);
    EXPECT_EQ(Events(), "9 again");
}

// Each call is made from inside OnGetServerMessage, with more frames of the same chunk behind it.
TEST_F(GameClient, CallsInsideAMessageCallbackAreSafe) {
    const std::pair<const char*, const char*> cases[] = {
        {"client:Dispose()", "1 a"},
        {"client:Close()", "1 a|close"},  // frames behind the close find it closed
        {"client:ConnectToServer('127.0.0.1', 7003)", "1 a|1 b"},
        {"Engine.Object.DestroyImmediate(client)", "1 a"},  // destroyed: disposed, nothing more
    };
    for (const auto& [call, seen] : cases) {
        SCOPED_TRACE(call);
        UseScripted();
        lua->DoString("client.OnClose = function() events[#events + 1] = 'close' end");
        ConnectNow();
        Current().Result(true);
        lua->DoString(std::string("client.OnGetServerMessage = function(bytes, id) "
                                  "events[#events + 1] = id .. ' ' .. bytes; if bytes == 'a' then ") +
                      call + " end end");
        Bytes two = Frame("a", 1, 1);
        Bytes b = Frame("b", 1, 2);
        two.insert(two.end(), b.begin(), b.end());
        Current().Receive(two);
        Step(1, kDt);
        EXPECT_EQ(Events(), seen);
        lua->DoString("client = JexGameClient.Instance client:Dispose()");
        Step(1, kDt);
        Events();
    }
}

// The real transport against a peer on 127.0.0.1.
TEST_F(GameClient, ScriptsConnectSendAndReceiveOverLoopback) {
    jextest::Listener listener;
    jextest::Socket peer = ConnectToListener(listener);
    ASSERT_TRUE(peer.valid());
    ASSERT_TRUE(WaitFor([&] { return client->isConnected(); }));
    Step(5, kDt);
    EXPECT_EQ(Events(), "connect true");

    lua->DoString("client:SendMessage('login', 100) client:SendMessage('echo me', 200)");
    Bytes first = Frame("login", 100, 1), second = Frame("echo me", 200, 2);
    Bytes both = first;
    both.insert(both.end(), second.begin(), second.end());
    EXPECT_EQ(peer.Receive(both.size(), 10), both);

    // Two frames and then the server closes its side: both are delivered before OnClose.
    Bytes out = Frame("welcome", 101, 1), push = Frame("news", 300, 2);
    out.insert(out.end(), push.begin(), push.end());
    peer.SendAll(out);
    peer.Close();
    ASSERT_TRUE(StepUntil([&] { return client->transport() && !client->isConnected(); }, 10, kDt));
    Step(1, kDt);
    EXPECT_EQ(Events(), "101 welcome|300 news|close");
    EXPECT_TRUE(Logged(engine::LogType::Info, "NetWork, ReceiveCallback Error:{socket disconnect}"));
    Step(5, kDt);
    EXPECT_EQ(Events(), "");
}

TEST_F(GameClient, ARefusedConnectIsAClose) {
    lua->DoString("client:ConnectToServer('127.0.0.1', " + std::to_string(jextest::ClosedPort()) + ")");
    ASSERT_TRUE(
        StepUntil([&] { return Logged(engine::LogType::Info, "NetWork, ConnectCallback Error:"); }, 10, kDt));
    Step(6, kDt);
    EXPECT_EQ(Events(), "close");
}

TEST_F(GameClient, DestroyingTheRootDisposesTheConnection) {
    jextest::Listener listener;
    jextest::Socket peer = ConnectToListener(listener);
    ASSERT_TRUE(peer.valid());
    ASSERT_TRUE(WaitFor([&] { return client->isConnected(); }));
    engine::DestroyImmediate(client);
    EXPECT_TRUE(peer.AtEnd(10)) << "the socket is closed";
    Step(5, kDt);
    EXPECT_EQ(Events(), "");
}

// Scripts against jexgameserver, with the packet settings on both sides: the login reply, the push
// the server sends by itself and an echo, decoded; with the skip switch the push logs a mismatch.
TEST_F(GameClient, ScriptsLogInAndEchoAgainstTheGameServer) {
    for (bool skip : {false, true}) {
        SCOPED_TRACE(skip);
        std::vector<std::string> args = {"--magic-code", "17", "--compress", "1"};
        if (skip) args.push_back("--skip-index");
        jextest::GameServerProcess server(JEXGAMESERVER_PATH, args);
        lua->DoString(R"(
            local api = pbproc.api
            api.pbproc_set_magic_code(17)
            api.pbproc_set_encode_compress(true)
            client.OnConnectCallback = function(ok)
                events[#events + 1] = "connect " .. tostring(ok)
                client:SendMessage("carol", 1001)
                client:SendMessage(string.rep("e", 300), 1003)
            end
        )");
        lua->DoString("client:ConnectToServer('127.0.0.1', " + std::to_string(server.port()) + ")");
        ASSERT_TRUE(StepUntil([&] { return lua->Global("events").Length() >= 4; }, 10, kDt));
        EXPECT_EQ(Events(), "connect true|1002 welcome carol|2001 push 1|1004 " + std::string(300, 'e'));
        EXPECT_EQ(Logged(engine::LogType::Error, "MessageIndex Error. id:2001, receive:3, expect:2"), skip);
        lua->DoString("client:Dispose()");
        Step(1, kDt);
    }
}

}  // namespace
