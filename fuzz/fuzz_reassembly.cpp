// The byte stream from the server into the frame reassembly. The first byte chooses how the stream
// is cut (chunk sizes from a small generator it seeds), the second after how many frames the frame
// callback clears the reassembly (0: never), the rest is the stream. The reassembly must deliver
// exactly the frames of the rules as written, stop at once when cleared, and give every receive
// buffer back to the pool.
#include <algorithm>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "net/SocketMessageProcess.h"
#include "net/StateObject.h"
#include "tests/net/FrameStream.h"

using jexfuzz::Check;
using jextest::Bytes;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    std::uint32_t cut = data[0] * 2654435761u + 1;
    const std::size_t clearAfter = data[1];
    Bytes stream(data + 2, data + size);

    std::vector<Bytes> chunks;
    for (std::size_t at = 0; at < stream.size();) {
        cut = cut * 1103515245u + 12345u;
        std::size_t n = 1 + (cut >> 8) % (cut & 0x100 ? jex::StateObject::BufferSize : 64);
        n = std::min(n, stream.size() - at);
        chunks.emplace_back(stream.begin() + at, stream.begin() + at + n);
        at += n;
    }

    jextest::LiteralReassembly literal;
    std::vector<Bytes> expected;
    for (const auto& c : chunks)
        for (auto& f : literal.Feed(c)) expected.push_back(std::move(f));
    if (clearAfter && expected.size() > clearAfter) expected.resize(clearAfter);

    std::vector<jex::ReceiveBuffer> buffers;
    for (const auto& c : chunks) buffers.push_back(jextest::Pooled(c));
    const std::size_t pooled = jex::StateObject::PooledBuffers();
    std::vector<Bytes> got;
    {
        jex::SocketMessageProcess process;
        process.SetSendMessageCallback([&](Bytes f) {
            got.push_back(std::move(f));
            if (got.size() == clearAfter) process.Clear();
        });
        for (std::size_t i = 0; i < chunks.size(); ++i) {
            process.AddData(std::move(buffers[i]), static_cast<int>(chunks[i].size()));
            if (cut & (1u << (i % 32))) process.IncomingData();
        }
        process.IncomingData();
        Check(process.bufferedBytes() >= 0 &&
                  process.bufferedBytes() < jex::SocketMessageProcess::packetMaxLength,
              "more buffered than the buffer holds");
    }
    Check(got == expected, "frames differ from the reassembly rules");
    Check(jex::StateObject::PooledBuffers() == pooled + chunks.size(), "a receive buffer did not come back");
    return 0;
}
