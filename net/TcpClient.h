#pragma once
// The transport of the game server connection: an asynchronous TCP socket that connects with a
// time-out, keeps one receive outstanding, sends whole frames in order and reports everything
// through its three events.
//
//   auto client = std::make_shared<TcpClient>();
//   client->add_ConnectHandler([](ISocketClient&, const CreateConnectionAsyncArgs& e) { ... });
//   client->add_SocketMessageReceivedFromServer([&](ISocketClient&, SocketMessageReceivedFromServer& e) {
//       process.AddData(e);   // takes the buffer
//   });
//   client->Connect(GameUtil::loginServer, GameUtil::loginServerPort);
//   // each frame, from the connection's step: client->Update(); process.IncomingData();
//
// Connect resolves the name and opens the socket on the main loop (blocking for the resolution).
// The connect, the receives, the sends and the socket's shutdown and close run on one asio strand
// of the pool threads (net/NetThreads.h); their completions only set the atomic flags and raise
// the events, under the receive lock. Connect, Update, SendMessageToServer, Close and Dispose are
// for the main loop.
//
// Closes with notification carry their reason in the close event's message; the transport does not
// log them (the connection does). A connect that timed out, was closed or was disposed is
// cancelled: it never connects later and reports nothing more.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "net/ISocketClient.h"

namespace jex {

class TcpClient final : public ISocketClient {
  public:
    // The receive lock: one re-entrant lock for the process. The received-bytes event is raised
    // under it, and the pool of receive buffers and the reassembly's queue are guarded by it; the
    // other events are raised under it too, so that Dispose, which takes it, never drops a handler
    // that another thread is running.
    static inline std::recursive_mutex m_Locked;
    // Seconds of scaled time that a connect may take.
    static constexpr float ConnectTimeOut = 10.0f;

    TcpClient();
    // Disposes and closes the socket.
    ~TcpClient() override;
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;

    int add_SocketMessageReceivedFromServer(ReceivedHandler h) override;
    void remove_SocketMessageReceivedFromServer(int id) override;
    int add_ConnectHandler(ConnectResultHandler h) override;
    void remove_ConnectHandler(int id) override;
    int add_CloseHandler(CloseResultHandler h) override;
    void remove_CloseHandler(int id) override;

    // Drops every handler; a pending connect is cancelled. A connected socket stays as it is (Close
    // first); the destructor closes it.
    void Dispose() override;
    // Raises no event.
    void Close() override;
    // Once a frame, before the reassembly's drain: counts the connect time-out on scaled time and
    // re-arms a receive that is not outstanding.
    void Update() override;
    void Connect(const std::string& serverAddress, int port) override;
    void SendMessageToServer(std::optional<std::vector<std::uint8_t>> data) override;

    bool isConnected() const;
    bool isWaitForConnect() const;
    bool isReceiving() const;
    bool isDispose() const;
    float waitForConnectTimer() const;
    const std::string& serverAddress() const { return mServerAddress; }
    int port() const { return mPort; }

  private:
    struct Core;
    std::shared_ptr<Core> core_;
    std::string mServerAddress;
    int mPort = 0;
};

}  // namespace jex
