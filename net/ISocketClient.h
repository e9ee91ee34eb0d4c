#pragma once
// The transport of the game server connection as the connection drives it. Each event handler gets
// the transport as sender and the event's arguments; adding one returns the id that removes it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "net/SocketEventArgs.h"

namespace jex {

class ISocketClient {
  public:
    using ReceivedHandler = std::function<void(ISocketClient& sender, SocketMessageReceivedFromServer& e)>;
    using ConnectResultHandler =
        std::function<void(ISocketClient& sender, const CreateConnectionAsyncArgs& e)>;
    using CloseResultHandler = std::function<void(ISocketClient& sender, const SocketMessageArgs& e)>;

    virtual ~ISocketClient() = default;

    virtual int add_SocketMessageReceivedFromServer(ReceivedHandler h) = 0;
    virtual void remove_SocketMessageReceivedFromServer(int id) = 0;
    virtual int add_ConnectHandler(ConnectResultHandler h) = 0;
    virtual void remove_ConnectHandler(int id) = 0;
    virtual int add_CloseHandler(CloseResultHandler h) = 0;
    virtual void remove_CloseHandler(int id) = 0;
    virtual void Dispose() = 0;
    virtual void Close() = 0;
    virtual void Update() = 0;
    virtual void Connect(const std::string& serverAddress, int port) = 0;
    // Null data is nothing to send.
    virtual void SendMessageToServer(std::optional<std::vector<std::uint8_t>> data) = 0;
};

}  // namespace jex
