// The TCP transport against real peers on 127.0.0.1. Every wait is bounded; the connect time-out is
// counted by stepping frames of exact sizes, as the connection's step would call Update.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "net/SocketMessageProcess.h"
#include "net/StateObject.h"
#include "net/TcpClient.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "tests/net/FrameStream.h"
#include "tests/net/LoopbackPeer.h"
#include "tests/support/TestEngine.h"

using namespace jex;
using jextest::Bytes;
using jextest::MakeFrame;

namespace {

constexpr const char* kDisconnected = "NetWork, ReceiveCallback Error:{socket disconnect}";

// What a transport reported, in order, from whichever thread.
class Reports {
  public:
    void Add(std::string s) {
        std::lock_guard lock(m_);
        all_.push_back(std::move(s));
    }
    std::vector<std::string> All() const {
        std::lock_guard lock(m_);
        return all_;
    }
    bool Has(const std::string& s) const {
        for (auto& r : All())
            if (r == s) return true;
        return false;
    }
    bool HasPrefix(const std::string& s) const {
        for (auto& r : All())
            if (r.rfind(s, 0) == 0) return true;
        return false;
    }

  private:
    mutable std::mutex m_;
    std::vector<std::string> all_;
};

// A transport wired as the connection wires it: received bytes into a reassembly, results and
// closes reported.
struct Wired {
    Wired() {
        receivedId = client->add_SocketMessageReceivedFromServer(
            [this](ISocketClient&, SocketMessageReceivedFromServer& e) { process.AddData(e); });
        client->add_ConnectHandler([this](ISocketClient&, const CreateConnectionAsyncArgs& e) {
            reports.Add(e.ConnectionOk ? "connect true" : "connect false");
        });
        client->add_CloseHandler(
            [this](ISocketClient&, const SocketMessageArgs& e) { reports.Add("close " + e.Message); });
        process.SetSendMessageCallback([this](Bytes f) {
            reports.Add("frame " + std::to_string(f.size()));
            frames.push_back(std::move(f));
        });
    }
    // One frame of the connection's step.
    void Frame(double dt) {
        engine::Engine::Step(dt);
        client->Update();
        process.IncomingData();
    }

    Reports reports;
    int receivedId = 0;
    std::vector<Bytes> frames;  // main loop only
    SocketMessageProcess process;
    std::unique_ptr<TcpClient> client = std::make_unique<TcpClient>();
};

class Transport : public jextest::EngineTest {
  protected:
    // Steps frames of about a millisecond, in real time, until done() or `seconds` pass.
    template <class F>
    static bool PumpUntil(Wired& w, F done, double seconds = 5) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            w.Frame(0.001);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    static bool WaitFor(const std::function<bool()>& done, double seconds = 5) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

TEST_F(Transport, ConnectsSendsInOrderReceivesAndCloses) {
    jextest::Listener listener;
    Wired w;
    // No look at the pending state here: a loopback connect may complete before the next line runs
    // (the tests with a full accept queue look at it).
    w.client->Connect("127.0.0.1", listener.port());
    jextest::Socket peer = listener.Accept(5);
    ASSERT_TRUE(peer.valid());
    ASSERT_TRUE(PumpUntil(w, [&] { return w.reports.Has("connect true"); }));
    EXPECT_TRUE(w.client->isConnected());
    EXPECT_FALSE(w.client->isWaitForConnect());
    EXPECT_TRUE(Logged(engine::LogType::Info, "Net,Connected"));

    // Many sends at once reach the peer whole and in order: writes never overlap.
    Bytes expected;
    for (int i = 0; i < 300; ++i) {
        Bytes f = MakeFrame(50 + (i * 37) % 3000, static_cast<std::uint8_t>(i));
        expected.insert(expected.end(), f.begin(), f.end());
        w.client->SendMessageToServer(std::move(f));
    }
    w.client->SendMessageToServer(std::nullopt);  // nothing
    EXPECT_EQ(peer.Receive(expected.size(), 10), expected);

    // Frames from the server, one of them larger than a receive buffer.
    const std::vector<Bytes> sent = {MakeFrame(3), MakeFrame(12000, 5), MakeFrame(0)};
    peer.SendAll(jextest::Concat(sent));
    ASSERT_TRUE(PumpUntil(w, [&] { return w.frames.size() == sent.size(); }));
    EXPECT_EQ(w.frames, sent);

    // Close raises nothing; the socket is shut down, so the peer reads the end of the stream. The
    // receive it cancels comes back quietly with its buffer.
    const std::size_t pooled = StateObject::PooledBuffers();
    w.client->Close();
    EXPECT_FALSE(w.client->isConnected());
    EXPECT_FALSE(w.client->isReceiving());
    EXPECT_TRUE(WaitFor([&] { return Logged(engine::LogType::Info, "-----NetWork, Close------"); }));
    EXPECT_TRUE(peer.AtEnd(5));
    EXPECT_TRUE(WaitFor([&] { return StateObject::PooledBuffers() == pooled + 1; }));
    for (int i = 0; i < 5; ++i) w.Frame(0.25);
    EXPECT_EQ(w.reports.All(),
              (std::vector<std::string>{"connect true", "frame 11", "frame 12008", "frame 8"}));
    EXPECT_TRUE(Lines(engine::LogType::Error).empty()) << Lines(engine::LogType::Error)[0];
}

TEST_F(Transport, AServerThatClosesItsSideIsACloseAfterItsLastFrames) {
    jextest::Listener listener;
    Wired w;
    w.client->Connect("127.0.0.1", listener.port());
    jextest::Socket peer = listener.Accept(5);
    ASSERT_TRUE(PumpUntil(w, [&] { return w.reports.Has("connect true"); }));

    peer.SendAll(jextest::Concat({MakeFrame(1), MakeFrame(2), MakeFrame(3)}));
    peer.Close();
    // Let the bytes and the end arrive before the next drain: the close still comes after them.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(PumpUntil(w, [&] { return w.reports.HasPrefix("close "); }));
    EXPECT_EQ(w.reports.All(), (std::vector<std::string>{"connect true", "frame 9", "frame 10", "frame 11",
                                                         std::string("close ") + kDisconnected}));
    EXPECT_FALSE(w.client->isConnected());
    for (int i = 0; i < 10; ++i) w.Frame(0.25);
    EXPECT_EQ(w.reports.All().size(), 5u);  // reported once
}

TEST_F(Transport, AReceiveHandlerThatThrowsClosesWithItsMessageAndTheBufferComesBack) {
    jextest::Listener listener;
    Wired w;
    w.client->remove_SocketMessageReceivedFromServer(w.receivedId);
    w.client->add_SocketMessageReceivedFromServer(
        [](ISocketClient&, SocketMessageReceivedFromServer&) { throw std::runtime_error("queue full"); });
    w.client->Connect("127.0.0.1", listener.port());
    jextest::Socket peer = listener.Accept(5);
    ASSERT_TRUE(PumpUntil(w, [&] { return w.client->isConnected(); }));
    EXPECT_EQ(StateObject::PooledBuffers(), 0u);  // the one buffer is in the outstanding receive
    peer.SendAll(MakeFrame(2));
    ASSERT_TRUE(PumpUntil(w, [&] { return w.reports.HasPrefix("close "); }));
    EXPECT_TRUE(w.reports.Has("close NetWork, ReceiveCallback Error:queue full"));
    EXPECT_FALSE(w.client->isConnected());
    EXPECT_EQ(StateObject::PooledBuffers(), 1u);
}

TEST_F(Transport, ANameWithNoAddressFailsAtOnce) {
    // A label of 64 characters: the resolver refuses it here, without asking any name server.
    const std::string name = std::string(64, 'a') + ".invalid";
    struct Case {
        std::string address;
        int port;
        std::string logged;
    };
    const Case cases[] = {
        {name, 80, "NetWork, Connect Error. ("},
        {"127.0.0.1", 70000, "NetWork, Connect Error. (port 70000 is out of range)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        engine::Log::Clear();
        Wired w;
        bool loggedFirst = true;
        w.client->add_ConnectHandler([&](ISocketClient&, const CreateConnectionAsyncArgs&) {
            loggedFirst = Logged(engine::LogType::Info, c.logged);
        });
        w.client->Connect(c.address, c.port);
        // At once, on the main loop: the result first, then the log line.
        EXPECT_EQ(w.reports.All(), std::vector<std::string>{"connect false"});
        EXPECT_FALSE(loggedFirst);
        EXPECT_TRUE(Logged(engine::LogType::Info, c.logged));
        EXPECT_FALSE(w.client->isWaitForConnect());
        EXPECT_FALSE(w.client->isConnected());
    }
}

TEST_F(Transport, ARefusedConnectIsACloseWithoutAResult) {
    Wired w;
    w.client->Connect("127.0.0.1", jextest::ClosedPort());
    ASSERT_TRUE(PumpUntil(w, [&] { return !w.reports.All().empty(); }));
    auto all = w.reports.All();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].rfind("close NetWork, ConnectCallback Error:", 0), 0u) << all[0];
    EXPECT_FALSE(w.client->isWaitForConnect());
}

// A listener whose accept queue is full: a connect to it stays pending until the queue has room.
TEST_F(Transport, ConnectsThatTimedOutWereClosedOrDisposedNeverConnectLater) {
    jextest::Listener listener(0);
    jextest::Socket filler = jextest::ConnectTo(listener.port());
    Wired timedOut, closed, disposed;

    timedOut.client->Connect("127.0.0.1", listener.port());
    // A second connect while one is pending leaves the pending one alone.
    timedOut.client->Connect("127.0.0.1", 1);
    EXPECT_TRUE(Logged(engine::LogType::Error,
                       "NetWork, Connect Error. ( connecting 127.0.0.1:1, please waiting... )"));
    EXPECT_EQ(timedOut.client->port(), listener.port());
    timedOut.client->SendMessageToServer(MakeFrame(4));  // dropped while pending
    closed.client->Connect("127.0.0.1", listener.port());
    disposed.client->Connect("127.0.0.1", listener.port());
    // The connects start on the pool threads: give their first tries time to be turned away.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

    // At time scale 0 the time-out stands still.
    engine::Time::SetTimeScale(0);
    for (int i = 0; i < 20; ++i) timedOut.Frame(0.25);
    EXPECT_EQ(timedOut.client->waitForConnectTimer(), 0.0f);
    engine::Time::SetTimeScale(1);
    // 40 steps of 0.25 s reach 10.0 exactly, which is not past the time-out; the next one is.
    for (int i = 0; i < 40; ++i) timedOut.Frame(0.25);
    EXPECT_EQ(timedOut.client->waitForConnectTimer(), 10.0f);
    EXPECT_TRUE(timedOut.client->isWaitForConnect());
    EXPECT_TRUE(timedOut.reports.All().empty());
    timedOut.Frame(0.25);
    EXPECT_EQ(timedOut.reports.All(), std::vector<std::string>{"close NetWork, Connect TimeOut."});
    EXPECT_FALSE(timedOut.client->isWaitForConnect());
    EXPECT_EQ(timedOut.client->waitForConnectTimer(), 0.0f);

    closed.client->Close();
    EXPECT_FALSE(closed.client->isWaitForConnect());
    disposed.client->Dispose();
    EXPECT_FALSE(disposed.client->isWaitForConnect());

    // Room in the queue again. A connect left running would complete at its next try (about a
    // second in) and stay; these were cancelled with their sockets. Cancelling runs on the
    // transports' strands, so a handshake may still have slipped through before a socket closed:
    // then the server sees that connection end at once.
    ASSERT_TRUE(listener.Accept(1).valid());  // the filler
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(3500);
    for (auto left = 3.5; left > 0;
         left = std::chrono::duration<double>(until - std::chrono::steady_clock::now()).count()) {
        jextest::Socket late = listener.Accept(left);
        if (!late.valid()) break;
        EXPECT_TRUE(late.AtEnd(1)) << "a cancelled connect stayed connected";
    }
    for (int i = 0; i < 5; ++i) {
        timedOut.Frame(0.25);
        closed.Frame(0.25);
        disposed.Frame(0.25);
    }
    EXPECT_EQ(timedOut.reports.All(), std::vector<std::string>{"close NetWork, Connect TimeOut."});
    EXPECT_TRUE(closed.reports.All().empty());
    EXPECT_TRUE(disposed.reports.All().empty());
    EXPECT_FALSE(Logged(engine::LogType::Info, "Net,Connected"));
}

TEST_F(Transport, AConnectThatIsNotCancelledCompletesWhenTheQueueHasRoom) {
    jextest::Listener listener(0);
    jextest::Socket filler = jextest::ConnectTo(listener.port());
    Wired w;
    w.client->Connect("127.0.0.1", listener.port());
    w.client->SendMessageToServer(MakeFrame(100));  // during the pending connect: dropped silently
    w.Frame(0.25);
    EXPECT_TRUE(w.client->isWaitForConnect());
    ASSERT_TRUE(listener.Accept(1).valid());
    ASSERT_TRUE(PumpUntil(
        w, [&] { return w.reports.Has("connect true"); }, 8));
    jextest::Socket peer = listener.Accept(2);
    ASSERT_TRUE(peer.valid());
    const Bytes late = MakeFrame(5, 42);
    w.client->SendMessageToServer(late);
    EXPECT_EQ(peer.Receive(late.size() + 1, 1), late);
}

TEST_F(Transport, CloseOnATransportThatNeverConnectedOnlyResetsItsFlags) {
    TcpClient t;
    t.Close();
    EXPECT_FALSE(t.isConnected());
    EXPECT_FALSE(t.isWaitForConnect());
    EXPECT_FALSE(t.isReceiving());
    EXPECT_EQ(t.waitForConnectTimer(), 0.0f);
    t.Update();
    t.SendMessageToServer(MakeFrame(1));
    EXPECT_TRUE(engine::Log::Entries().empty());
}

TEST_F(Transport, DisposeWaitsForAHandlerThatIsRunningAndRaisesNothingAfter) {
    jextest::Listener listener;
    Wired w;
    std::atomic<bool> started{false}, finished{false};
    w.client->add_ConnectHandler([&](ISocketClient&, const CreateConnectionAsyncArgs&) {
        started = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        finished = true;
    });
    w.client->Connect("127.0.0.1", listener.port());
    jextest::Socket peer = listener.Accept(5);
    ASSERT_TRUE(WaitFor([&] { return started.load(); }));
    w.client->Dispose();
    EXPECT_TRUE(finished);
    EXPECT_TRUE(w.client->isDispose());
    // The server goes away: a disposed transport reports nothing.
    peer.Close();
    for (int i = 0; i < 50; ++i) {
        w.Frame(0.02);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(w.reports.All(), std::vector<std::string>{"connect true"});
    // Destroying it closes the socket it kept.
    w.client.reset();
}

TEST_F(Transport, DestroyingAConnectedTransportClosesItsSocket) {
    jextest::Listener listener;
    Wired w;
    w.client->Connect("127.0.0.1", listener.port());
    jextest::Socket peer = listener.Accept(5);
    ASSERT_TRUE(PumpUntil(w, [&] { return w.client->isConnected(); }));
    w.client.reset();
    EXPECT_TRUE(peer.AtEnd(5));
}

TEST_F(Transport, ThePoolHandsOutTheBufferReturnedLast) {
    ReceiveBuffer a = StateObject::SpawnBuffer(), b = StateObject::SpawnBuffer();
    const std::uint8_t *pa = a.get(), *pb = b.get();
    std::size_t before = StateObject::PooledBuffers();
    StateObject::RecycleBuffer(std::move(a));
    StateObject::RecycleBuffer(std::move(b));
    StateObject::RecycleBuffer(nullptr);
    EXPECT_EQ(StateObject::PooledBuffers(), before + 2);
    ReceiveBuffer first = StateObject::SpawnBuffer(), second = StateObject::SpawnBuffer();
    EXPECT_EQ(first.get(), pb);
    EXPECT_EQ(second.get(), pa);
}

}  // namespace
