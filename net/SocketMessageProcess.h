#pragma once
// Frame reassembly: the transport's receive chunks are queued on the socket threads, and the drain
// on the main loop cuts the byte stream into whole server frames and hands each to the frame
// callback.
//
// The server frame: byte 0 is the flag 0x1C, bytes 1-2 the body length L (little-endian), bytes 3-7
// the packet library's (net/PbprocApi.h), then L body bytes: L + 8 bytes in all. The stream is
// untrusted: a buffer that does not start with the flag once 8 bytes are there is dropped whole,
// and at most packetMaxLength - 1 bytes are ever buffered.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "net/SocketEventArgs.h"
#include "net/StateObject.h"

namespace jex {

class SocketMessageProcess {
  public:
    static constexpr std::uint8_t msgHeaderFlag = 0x1C;
    static constexpr int msgHeaderLen = 8;
    static constexpr int packetMaxLength = 1048576;

    // One whole frame, header included, as a new array.
    using SendMessageDelegate = std::function<void(std::vector<std::uint8_t> frame)>;

    // A queued receive chunk, or (no data, endOfStream set) the end of the stream.
    struct SocketData {
        ReceiveBuffer data;
        int actualSize = 0;
        std::function<void()> endOfStream;
    };

    SocketMessageProcess();
    ~SocketMessageProcess();
    SocketMessageProcess(const SocketMessageProcess&) = delete;
    SocketMessageProcess& operator=(const SocketMessageProcess&) = delete;

    // Safe from any thread; takes effect from the next chunk.
    void SetSendMessageCallback(SendMessageDelegate callback);

    // From the transport's received-bytes event (a socket thread, under the receive lock): queues the
    // chunk, taking its buffer, or the end of the stream, taking EndOfStream. After Clear, a chunk's
    // buffer goes straight back to the pool and the end is left to the transport.
    void AddData(SocketMessageReceivedFromServer& e);
    // Queues actualSize bytes (0 to StateObject::BufferSize) of a pooled receive buffer; throws
    // std::out_of_range for a size that does not fit (the buffer goes back to the pool).
    void AddData(ReceiveBuffer data, int actualSize);

    // The drain, once a frame on the main loop: every queued chunk in order, each whole frame through
    // the callback; an end of the stream runs its close there, after the frames before it. Each
    // chunk's buffer goes back to the pool, also when the callback throws (that reaches the caller).
    void IncomingData();

    // Drops the callback, the queue (its buffers go back to the pool) and the assembly buffer; the
    // drain does nothing afterwards. A callback may call it: the chunk under way stops at once.
    void Clear();
    bool isCleared() const { return !buffer; }

    // The bytes of an incomplete frame waiting for more (tests).
    int bufferedBytes() const { return writeIndex - readIndex; }

  private:
    void Reassemble(const std::uint8_t* data, int n, const SendMessageDelegate* callback);

    // Under TcpClient::m_Locked.
    std::deque<SocketData> mQueue;
    std::shared_ptr<const SendMessageDelegate> SendMessageCallback;
    bool cleared = false;

    // Main loop only. The buffered bytes are [readIndex, writeIndex): frames are cut at a read offset
    // and the leftover moves to the front once per chunk instead of once per frame.
    std::unique_ptr<std::uint8_t[]> buffer;
    int readIndex = 0;
    int writeIndex = 0;
};

}  // namespace jex
