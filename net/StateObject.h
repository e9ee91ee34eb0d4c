#pragma once
// One pending receive of the TCP transport, and the pool of receive buffers that every receive
// takes its buffer from. A buffer travels from the receive to the frame reassembly without a copy
// and goes back to the pool there (or here, when nobody took it).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace jex {

using ReceiveBuffer = std::unique_ptr<std::uint8_t[]>;

class StateObject {
  public:
    static constexpr int BufferSize = 5000;

    // The socket the receive is for; the transport's own connection record.
    std::shared_ptr<void> workSocket;
    ReceiveBuffer buffer = SpawnBuffer();

    // The buffer returned last, or a new one when the pool is empty. The pool has no bound and never
    // frees a buffer. Both take the transport's receive lock.
    static ReceiveBuffer SpawnBuffer();
    // Nothing for a null buffer.
    static void RecycleBuffer(ReceiveBuffer b);
    // How many buffers wait in the pool (tests).
    static std::size_t PooledBuffers();

  private:
    static inline std::vector<ReceiveBuffer> bufferPools;
    friend void ResetBufferPool();
};

// The static reset empties the pool.
void ResetBufferPool();

}  // namespace jex
