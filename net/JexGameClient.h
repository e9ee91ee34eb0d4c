#pragma once
// The game's one connection to the game server, as the scripts see it: a component on the
// persistent root. Scripts store three callbacks, connect, send payloads with a message id and
// receive decoded payloads; everything they see happens in the component's per-frame step.
//
//   local c = JexGameClient.Instance
//   c.OnConnectCallback = function(ok) ... end
//   c.OnGetServerMessage = function(bytes, id) ... end
//   c.OnClose = function() ... end
//   c:ConnectToServer(ip, port)
//   c:SendMessage(payload, id)
//
// Each connect attempt makes a new transport (net/TcpClient.h) and a new reassembly
// (net/SocketMessageProcess.h). The transport's handlers run on pool threads: they capture the
// shared state block below and the reassembly of their attempt, never the component, and only set
// atomics or queue bytes. Outgoing frames carry a 16-bit index counted from 1 after each connect
// result; incoming frames are expected to count the same way, and a mismatch is only logged.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/ISocketClient.h"
#include "net/SocketMessageProcess.h"
#include "platform/engine/Component.h"
#include "platform/lua/LuaRef.h"

namespace jex {

class JexGameClient final : public engine::Component {
    JEX_COMPONENT(JexGameClient)
  public:
    // Seconds of scaled time between a connect result and its report to the scripts.
    static constexpr float ConnectReportDelay = 0.5f;

    // callback(bool connected)
    jexlua::LuaRef OnConnectCallback;
    // callback()
    jexlua::LuaRef OnClose;
    // callback(bytes, messageId)
    jexlua::LuaRef OnGetServerMessage;

    // The component on the persistent root, added when missing; null once the root is destroyed.
    static JexGameClient* Instance();

    bool isConnected() const;
    // Starts the connect routine: after delayTime seconds of scaled time (a later frame also for 0)
    // the old transport and reassembly are dropped and a new attempt connects.
    void ConnectToServer(const std::string& ip, int port, double delayTime = 0);
    // Nothing without a transport; otherwise the index advances, also when the frame is dropped.
    void SendMessage(const std::vector<std::uint8_t>& data, std::uint16_t msgID);
    // The scripts hear OnClose in the next step (in the same one when the step closed).
    void Close();
    // Back to idle without reporting: the connect and close callbacks are dropped,
    // OnGetServerMessage stays.
    void Dispose();
    static bool IsEditor() { return false; }
    static int SelectedServer() { return 0; }

    // The per-frame step (the engine's frame handler calls it).
    void Step();

    // Tests: the transport's factory (a TcpClient by default), the indexes, the current transport.
    using TransportFactory = std::function<std::shared_ptr<ISocketClient>()>;
    static void SetTransportFactoryForTests(TransportFactory f);
    std::uint16_t messageIndex() const;
    std::uint16_t receiveMessageIndex() const;
    ISocketClient* transport() const { return client.get(); }

  protected:
    void OnFrame() override { Step(); }
    void OnDestroy() override;
    void OnQuit() override;

  private:
    // Shared with the transport's handlers on the pool threads.
    struct Shared {
        std::atomic<bool> isConnected{false};
        std::atomic<bool> isConnectStateChange{false};
        std::atomic<float> connectStateChangeTimer{0};
        std::atomic<bool> isClose{false};
        std::atomic<std::uint16_t> messageIndex{0};
        std::atomic<std::uint16_t> receiveMessageIndex{0};
        void ResetIndexes() {
            messageIndex = 0;
            receiveMessageIndex = 0;
        }
    };

    void Connect(const std::string& ip, int port);
    void DropTransport();
    void OnFrameReceived(const std::vector<std::uint8_t>& frame);

    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::shared_ptr<ISocketClient> client;
    std::shared_ptr<SocketMessageProcess> mMessageProcess;
};

}  // namespace jex
