#pragma once
// What the transport's three events carry.
#include <functional>
#include <string>

#include "net/StateObject.h"

namespace jex {

// The connect result.
struct CreateConnectionAsyncArgs {
    bool ConnectionOk = false;
};

// A close, with the reason text.
struct SocketMessageArgs {
    std::string Message;
};

// Received bytes: the pooled receive buffer itself and the number of valid bytes at its start. A
// handler that keeps the buffer moves it out of Message and returns it to the pool when done with
// it; a buffer left here goes back to the pool once the handlers have run.
//
// The end of the stream (the server closed its side) comes the same way, with no buffer, no bytes
// and EndOfStream set: a handler that queues the bytes moves EndOfStream out and calls it on the
// main loop once everything received before it has been handled, so the server's last frames are
// delivered before the close. Left here, the transport calls it at once.
struct SocketMessageReceivedFromServer {
    ReceiveBuffer Message;
    int BytesTransferred = 0;
    std::function<void()> EndOfStream;
};

}  // namespace jex
