#include "net/StateObject.h"

#include <mutex>

#include "net/TcpClient.h"
#include "platform/engine/StaticReset.h"

namespace jex {

namespace {
const bool g_reset = engine::RegisterStaticReset([] { ResetBufferPool(); });
}

ReceiveBuffer StateObject::SpawnBuffer() {
    {
        std::lock_guard lock(TcpClient::m_Locked);
        if (!bufferPools.empty()) {
            ReceiveBuffer b = std::move(bufferPools.back());
            bufferPools.pop_back();
            return b;
        }
    }
    return ReceiveBuffer(new std::uint8_t[BufferSize]);
}

void StateObject::RecycleBuffer(ReceiveBuffer b) {
    if (!b) return;
    std::lock_guard lock(TcpClient::m_Locked);
    bufferPools.push_back(std::move(b));
}

std::size_t StateObject::PooledBuffers() {
    std::lock_guard lock(TcpClient::m_Locked);
    return bufferPools.size();
}

void ResetBufferPool() {
    std::lock_guard lock(TcpClient::m_Locked);
    StateObject::bufferPools.clear();
}

}  // namespace jex
