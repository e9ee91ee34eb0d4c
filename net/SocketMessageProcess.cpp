/*
 * Turns received chunks of any size into whole frames. AddData queues pooled buffers under
 * TcpClient::m_Locked; IncomingData takes them off one at a time and has Reassemble join the bytes
 * in one fixed buffer and hand each complete frame to the callback. The lock covers the queue, the
 * callback and the cleared flag, but not the reassembly buffer and its indexes, so IncomingData
 * and Clear belong on one thread.
 */
#include "net/SocketMessageProcess.h"

#include <fmt/format.h>

#include <cstring>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "net/TcpClient.h"

namespace jex {

SocketMessageProcess::SocketMessageProcess() : buffer(new std::uint8_t[packetMaxLength]) {}

SocketMessageProcess::~SocketMessageProcess() {
    Clear();
}

void SocketMessageProcess::SetSendMessageCallback(SendMessageDelegate callback) {
    auto held = callback ? std::make_shared<const SendMessageDelegate>(std::move(callback)) : nullptr;
    std::lock_guard lock(TcpClient::m_Locked);
    if (!cleared) SendMessageCallback = std::move(held);
}

void SocketMessageProcess::AddData(SocketMessageReceivedFromServer& e) {
    if (e.EndOfStream) {
        std::lock_guard lock(TcpClient::m_Locked);
        // The end of the stream queues as an entry without a buffer, behind the data received
        // before it. The exchange empties the caller's function, so it is not run a second time
        // there.
        if (!cleared) mQueue.push_back({nullptr, 0, std::exchange(e.EndOfStream, nullptr)});
        return;
    }
    AddData(std::move(e.Message), e.BytesTransferred);
}

void SocketMessageProcess::AddData(ReceiveBuffer data, int actualSize) {
    // The buffer goes back to the pool before the throw, or it would be lost to it.
    if (actualSize < 0 || actualSize > StateObject::BufferSize) {
        StateObject::RecycleBuffer(std::move(data));
        throw std::out_of_range(
            fmt::format("a chunk of {0} bytes does not fit a receive buffer", actualSize));
    }
    std::lock_guard lock(TcpClient::m_Locked);
    if (!data) return;
    if (cleared || actualSize == 0) {
        StateObject::RecycleBuffer(std::move(data));
        return;
    }
    mQueue.push_back({std::move(data), actualSize, {}});
}

void SocketMessageProcess::IncomingData() {
    for (;;) {
        SocketData chunk;
        std::shared_ptr<const SendMessageDelegate> callback;
        {
            std::lock_guard lock(TcpClient::m_Locked);
            if (!buffer || mQueue.empty()) return;
            chunk = std::move(mQueue.front());
            mQueue.pop_front();
            // The shared copy keeps the callback alive if it is replaced or cleared while running;
            // a replacement takes effect with the next chunk.
            callback = SendMessageCallback;
        }
        if (!chunk.data) {
            if (chunk.endOfStream) chunk.endOfStream();
            continue;
        }
        // Returns the buffer on every way out, also when the callback throws.
        struct GiveBack {
            ReceiveBuffer& b;
            ~GiveBack() { StateObject::RecycleBuffer(std::move(b)); }
        } giveBack{chunk.data};
        Reassemble(chunk.data.get(), chunk.actualSize, callback.get());
    }
}

void SocketMessageProcess::Reassemble(const std::uint8_t* data, int n, const SendMessageDelegate* callback) {
    int offset = 0;
    while (n > 0) {
        // Moves the unread rest to the front to make room; memmove, as the ranges may overlap.
        if (readIndex > 0) {
            std::memmove(buffer.get(), buffer.get() + readIndex,
                         static_cast<std::size_t>(writeIndex - readIndex));
            writeIndex -= readIndex;
            readIndex = 0;
        }
        // Never more than one byte short of the buffer.
        int take = n;
        // With a limit of 100, 90 bytes held and 30 arriving, take is 9; the other 21 follow in
        // the next round.
        if (writeIndex + n >= packetMaxLength) take = packetMaxLength - 1 - writeIndex;
        std::memcpy(buffer.get() + writeIndex, data + offset, static_cast<std::size_t>(take));
        writeIndex += take;

        while (writeIndex - readIndex >= msgHeaderLen) {
            const std::uint8_t* head = buffer.get() + readIndex;
            if (head[0] != msgHeaderFlag) {
                readIndex = writeIndex = 0;  // whatever flag bytes follow inside
                break;
            }
            // The body length is little-endian after the flag byte: 2C 01 means 300, plus the
            // header.
            const int frameLen = (head[1] | head[2] << 8) + msgHeaderLen;
            if (writeIndex - readIndex < frameLen) break;  // wait for the rest
            std::vector<std::uint8_t> frame(head, head + frameLen);
            // Advanced before the callback, so a Clear inside it is not undone and a throw does
            // not deliver the frame twice.
            readIndex += frameLen;
            if (readIndex == writeIndex) readIndex = writeIndex = 0;
            if (callback && *callback) (*callback)(std::move(frame));
            if (!buffer) return;  // released by the callback: the rest of the chunk is dropped
        }
        n -= take;
        offset += take;
    }
}

// Final: later chunks are recycled and later callbacks ignored. Queued end-of-stream calls are
// dropped without running.
void SocketMessageProcess::Clear() {
    std::deque<SocketData> dropped;
    {
        std::lock_guard lock(TcpClient::m_Locked);
        cleared = true;
        SendMessageCallback = nullptr;
        dropped.swap(mQueue);
    }
    buffer.reset();
    readIndex = writeIndex = 0;
    for (auto& d : dropped) StateObject::RecycleBuffer(std::move(d.data));
}

}  // namespace jex
