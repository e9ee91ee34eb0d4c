// The server connection's per-frame work against the bare work it wraps:
//  - reassembling a stream of small frames that arrives in 5,000-byte receive chunks, against
//    memcpy of the same chunks into one buffer;
//  - the packet library's encode plus decode of one frame through the bridge (the library loaded
//    at run time, its results copied out), against memcpy of the payload into a frame and back
//    (compression off) and against zlib's compress and uncompress of the payload (compression on).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BestTimes.h"
#include "net/PbprocApi.h"
#include "net/SocketMessageProcess.h"
#include "net/StateObject.h"
#include "script/BindCustom.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using jex::pbproc::api;

// ---- reassembly ---------------------------------------------------------------------------------

constexpr int kBodies[] = {12, 40, 24, 60, 8, 33};  // small messages: moves, chat lines, acks
constexpr std::size_t kStreamBytes = 1 << 20;

struct Stream {
    Bytes bytes;
    std::vector<std::pair<std::size_t, int>> chunks;  // offset, size
    std::size_t frames = 0;
};

const Stream& SmallFrames() {
    static const Stream s = [] {
        Stream st;
        for (std::size_t i = 0; st.bytes.size() < kStreamBytes; ++i) {
            int len = kBodies[i % std::size(kBodies)];
            st.bytes.insert(st.bytes.end(), {0x1C, static_cast<std::uint8_t>(len), 0, 1, 0, 2, 0, 0});
            for (int b = 0; b < len; ++b) st.bytes.push_back(static_cast<std::uint8_t>(i + b));
            ++st.frames;
        }
        for (std::size_t at = 0; at < st.bytes.size(); at += jex::StateObject::BufferSize)
            st.chunks.push_back({at, static_cast<int>(std::min<std::size_t>(jex::StateObject::BufferSize,
                                                                            st.bytes.size() - at))});
        return st;
    }();
    return s;
}

void BM_reassembly_small_frames_memcpy(benchmark::State& state) {
    const Stream& s = SmallFrames();
    Bytes into(jex::SocketMessageProcess::packetMaxLength + jex::StateObject::BufferSize);
    for (auto _ : state) {
        std::size_t at = 0;
        for (auto [offset, size] : s.chunks) {
            std::memcpy(into.data() + at, s.bytes.data() + offset, static_cast<std::size_t>(size));
            at += static_cast<std::size_t>(size);
        }
        benchmark::DoNotOptimize(into.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.bytes.size()));
}

void BM_reassembly_small_frames_project(benchmark::State& state) {
    const Stream& s = SmallFrames();
    // The receive buffers hold their chunks once; the reassembly only reads them and gives them back
    // to the pool, which hands the last returned out first, so each round takes them in reverse.
    std::vector<jex::ReceiveBuffer> buffers;
    for (auto [offset, size] : s.chunks) {
        buffers.push_back(jex::StateObject::SpawnBuffer());
        std::memcpy(buffers.back().get(), s.bytes.data() + offset, static_cast<std::size_t>(size));
    }
    std::vector<std::uint8_t*> order;
    for (auto& b : buffers) order.push_back(b.get());
    std::size_t frames = 0, bytes = 0;
    jex::SocketMessageProcess process;
    process.SetSendMessageCallback([&](Bytes f) {
        ++frames;
        bytes += f.size();
    });
    for (auto _ : state) {
        for (std::size_t i = 0; i < s.chunks.size(); ++i) {
            process.AddData(std::move(buffers[i]), s.chunks[i].second);
            process.IncomingData();
        }
        for (std::size_t i = s.chunks.size(); i-- > 0;) buffers[i] = jex::StateObject::SpawnBuffer();
    }
    if (buffers.front().get() != order.front() || frames != s.frames * state.iterations() ||
        bytes != s.bytes.size() * state.iterations())
        state.SkipWithError("the stream was not reassembled whole");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.bytes.size()));
}

// ---- packet library -----------------------------------------------------------------------------

constexpr int kFramesPerRound = 1000;

// A typical reply: protobuf-like fields with repeated names and small numbers, about 600 bytes.
const Bytes& Payload() {
    static const Bytes p = [] {
        std::string s;
        for (int i = 0; s.size() < 600; ++i)
            s += "\x0a\x08unit_" + std::to_string(i % 9) + "\x10" + static_cast<char>(i % 100) +
                 "\x1a\x04hero";
        return Bytes(s.begin(), s.end());
    }();
    return p;
}

void RoundTrip(benchmark::State& state, bool compress) {
    api::pbproc_set_encode_compress(compress);
    const Bytes& p = Payload();
    bool ok = true;
    for (auto _ : state) {
        for (int i = 0; i < kFramesPerRound; ++i) {
            auto frame = api::encode(p, 100, static_cast<std::uint16_t>(i));
            std::uint16_t id = 0, index = 0;
            auto body = api::decode(*frame, id, index);
            ok &= body && body->size() == p.size();
            benchmark::DoNotOptimize(body);
        }
    }
    api::pbproc_set_encode_compress(false);
    if (!ok) state.SkipWithError("a frame did not come back");
}

void BM_pbproc_roundtrip_project(benchmark::State& state) {
    RoundTrip(state, false);
}
void BM_pbproc_roundtrip_zlib_project(benchmark::State& state) {
    RoundTrip(state, true);
}

void BM_pbproc_roundtrip_memcpy(benchmark::State& state) {
    const Bytes& p = Payload();
    Bytes frame(p.size() + 8), body(p.size());
    for (auto _ : state) {
        for (int i = 0; i < kFramesPerRound; ++i) {
            std::memcpy(frame.data() + 8, p.data(), p.size());
            std::memcpy(body.data(), frame.data() + 8, p.size());
            benchmark::DoNotOptimize(body.data());
            benchmark::ClobberMemory();
        }
    }
}

void BM_pbproc_roundtrip_zlib_bare(benchmark::State& state) {
    const Bytes& p = Payload();
    Bytes packed(compressBound(static_cast<uLong>(p.size()))), body(p.size());
    bool ok = true;
    for (auto _ : state) {
        for (int i = 0; i < kFramesPerRound; ++i) {
            uLongf n = static_cast<uLongf>(packed.size());
            ok &= compress(packed.data(), &n, p.data(), static_cast<uLong>(p.size())) == Z_OK;
            uLongf m = static_cast<uLongf>(body.size());
            ok &= uncompress(body.data(), &m, packed.data(), n) == Z_OK && m == p.size();
            benchmark::DoNotOptimize(body.data());
        }
    }
    if (!ok) state.SkipWithError("zlib failed");
}

// Interleaving the two sides' repetitions (see main) and keeping each one's best time keeps another
// process's load from deciding the ratio.
#define JEX_BENCH(fn) BENCHMARK(fn)->Unit(benchmark::kMicrosecond)->Repetitions(9)->MinTime(0.1)
JEX_BENCH(BM_reassembly_small_frames_memcpy);
JEX_BENCH(BM_reassembly_small_frames_project);
JEX_BENCH(BM_pbproc_roundtrip_memcpy);
JEX_BENCH(BM_pbproc_roundtrip_project);
JEX_BENCH(BM_pbproc_roundtrip_zlib_bare);
JEX_BENCH(BM_pbproc_roundtrip_zlib_project);

}  // namespace

int main(int argc, char** argv) {
    jex::BindCustom::RegisterComponentTypes();
    jexbench::InitializeInterleaved(argc, argv);
    jexbench::BestTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto best = [&](const std::string& name) {
        auto it = reporter.best.find("BM_" + name);
        return it == reporter.best.end() ? 0.0 : it->second;
    };
    auto ratio = [&](const char* name, const std::string& project, const std::string& baseline, double per) {
        double a = best(project), b = best(baseline);
        if (a <= 0 || b <= 0) return;
        std::printf("FIGURE %s %.1f ns\n", project.c_str(), a * 1e9 / per);
        std::printf("FIGURE %s %.1f ns\n", baseline.c_str(), b * 1e9 / per);
        std::printf("RATIO %s %.3f\n", name, a / b);
    };
    ratio("reassembly_small_frames", "reassembly_small_frames_project", "reassembly_small_frames_memcpy",
          static_cast<double>(SmallFrames().frames));
    ratio("pbproc_roundtrip", "pbproc_roundtrip_project", "pbproc_roundtrip_memcpy", kFramesPerRound);
    ratio("pbproc_roundtrip_zlib", "pbproc_roundtrip_zlib_project", "pbproc_roundtrip_zlib_bare",
          kFramesPerRound);
    benchmark::Shutdown();
    return 0;
}
