#pragma once
// Frames and chunked streams for the reassembly's tests and benchmarks, and the reassembly rules as
// written: every whole frame copied out and the leftover moved to the front of a second buffer
// after each one. The real reassembly must deliver exactly the frames this one does.
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "net/SocketMessageProcess.h"
#include "net/StateObject.h"

namespace jextest {

using Bytes = std::vector<std::uint8_t>;

// A server frame with a body of `len` bytes; header bytes 3-7 and the body are filled from seed.
inline Bytes MakeFrame(int len, std::uint8_t seed = 1) {
    Bytes f(static_cast<std::size_t>(len) + 8);
    f[0] = 0x1C;
    f[1] = static_cast<std::uint8_t>(len);
    f[2] = static_cast<std::uint8_t>(len >> 8);
    for (std::size_t i = 3; i < f.size(); ++i) f[i] = static_cast<std::uint8_t>(seed + i * 7);
    return f;
}

inline Bytes Concat(const std::vector<Bytes>& parts) {
    Bytes all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The stream cut at the given offsets (ascending, inside it), each piece at most a receive buffer.
inline std::vector<Bytes> Cut(const Bytes& stream, std::vector<std::size_t> at) {
    std::vector<Bytes> chunks;
    std::size_t from = 0;
    at.push_back(stream.size());
    for (std::size_t to : at) {
        while (to - from > static_cast<std::size_t>(jex::StateObject::BufferSize)) {
            chunks.emplace_back(stream.begin() + from, stream.begin() + from + jex::StateObject::BufferSize);
            from += jex::StateObject::BufferSize;
        }
        if (to > from) chunks.emplace_back(stream.begin() + from, stream.begin() + to);
        from = to;
    }
    return chunks;
}

inline jex::ReceiveBuffer Pooled(const Bytes& chunk) {
    jex::ReceiveBuffer b = jex::StateObject::SpawnBuffer();
    if (!chunk.empty()) std::memcpy(b.get(), chunk.data(), chunk.size());
    return b;
}

// The reassembly rules exactly as written, for comparison.
class LiteralReassembly {
  public:
    std::vector<Bytes> Feed(const Bytes& chunk) {
        std::vector<Bytes> frames;
        int n = static_cast<int>(chunk.size()), offset = 0;
        while (n > 0) {
            int take = n;
            if (writeIndex_ + n >= kMax) take = kMax - 1 - writeIndex_;
            std::memcpy(buffer_.get() + writeIndex_, chunk.data() + offset, static_cast<std::size_t>(take));
            writeIndex_ += take;
            while (writeIndex_ >= 8) {
                if (buffer_[0] == 0x1C) {
                    int f = (buffer_[1] | buffer_[2] << 8) + 8;
                    if (writeIndex_ < f) break;
                    frames.emplace_back(buffer_.get(), buffer_.get() + f);
                    std::memcpy(temp_.get(), buffer_.get() + f, static_cast<std::size_t>(writeIndex_ - f));
                    std::swap(buffer_, temp_);
                    writeIndex_ -= f;
                } else {
                    writeIndex_ = 0;
                    break;
                }
            }
            n -= take;
            offset += take;
        }
        return frames;
    }

  private:
    static constexpr int kMax = jex::SocketMessageProcess::packetMaxLength;
    std::unique_ptr<std::uint8_t[]> buffer_{new std::uint8_t[kMax]};
    std::unique_ptr<std::uint8_t[]> temp_{new std::uint8_t[kMax]};
    int writeIndex_ = 0;
};

}  // namespace jextest
