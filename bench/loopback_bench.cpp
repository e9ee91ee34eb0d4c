// The game server connection under load on loopback, against jexgameserver as a process: 10,000
// echo frames a second sent for the load's length (30 s by default; --load_seconds=N), each echoed
// back by the server, so 10,000 frames a second each way. The project side is JexGameClient stepped
// at 60 frames a second, its replies delivered to a Lua callback that checks their order; the
// baseline sends and reads the same frames (built and read by the same packet library) over a bare
// asio socket on the same schedule. Both are timed by the process CPU time they use (the schedule
// fixes their wall time). Figures: frames lost and reordered on the project side, and the p99 of
// its frame step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/BestTimes.h"
#include "net/JexGameClient.h"
#include "net/NetBindings.h"
#include "net/PbprocApi.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StaticReset.h"
#include "platform/lua/Binding.h"
#include "script/BindCustom.h"
#include "tests/support/GameServerProcess.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRate = 10000;  // frames a second each way
constexpr double kFrame = 1.0 / 60;
constexpr std::uint16_t kEcho = 1003;
constexpr std::size_t kBody = 32;
double g_seconds = 30;

struct Outcome {
    long sent = 0, received = 0, reordered = 0;
    double cpu = 0;  // process CPU seconds over the load
    std::vector<double> stepMicros;
};
Outcome g_project, g_baseline;

// The echo body: the sequence number in decimal, padded.
std::string Body(long seq) {
    char b[kBody + 1];
    std::snprintf(b, sizeof b, "%08ld%024d", seq, 0);
    return std::string(b, kBody);
}

double CpuSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// jexgameserver from the build, beside this program's folder.
std::string ServerProgram() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools" /
            "jexgameserver")
        .string();
}

// Calls tick(frames to send now) once a frame until the load's end, then drain() until it says
// done or two seconds pass.
template <class Tick, class Drain>
void Schedule(Tick tick, Drain drain) {
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration<double>(g_seconds);
    long due = 0;
    for (auto next = start; next < end; next += std::chrono::microseconds(16667)) {
        std::this_thread::sleep_until(next);
        const double t = std::chrono::duration<double>(Clock::now() - start).count();
        const long target =
            std::min<long>(static_cast<long>(t * kRate), static_cast<long>(g_seconds * kRate));
        tick(target - due);
        due = target;
    }
    tick(static_cast<long>(g_seconds * kRate) - due);  // the load's last frames, due at its end
    const auto stop = Clock::now() + std::chrono::seconds(2);
    while (!drain() && Clock::now() < stop) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void BM_loopback_project(benchmark::State& state) {
    for (auto _ : state) {
        engine::ResetStatics();
        jexlua::LuaServer lua;
        lua.RegisterSupport();
        for (auto reg : jex::NetBindList()) reg(lua.state());
        lua.DoString(R"(
            received, reordered, expect, connected = 0, 0, 0, false
            client = JexGameClient.Instance
            client.OnConnectCallback = function(ok) connected = ok end
            client.OnGetServerMessage = function(bytes, id)
                local seq = tonumber(bytes:sub(1, 8))
                if seq ~= expect then reordered = reordered + 1 end
                expect = seq + 1
                received = received + 1
            end
        )");
        jextest::GameServerProcess server(ServerProgram(), {});
        auto* client = jex::JexGameClient::Instance();
        client->ConnectToServer("127.0.0.1", server.port());
        const auto wait = Clock::now() + std::chrono::seconds(10);
        while (!lua.DoString("return connected").As<bool>() && Clock::now() < wait) {
            engine::Engine::Step(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        Outcome o;
        const double cpu0 = CpuSeconds();
        auto step = [&] {
            const auto a = Clock::now();
            engine::Engine::Step(kFrame);
            o.stepMicros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - a).count());
        };
        Schedule(
            [&](long n) {
                for (long i = 0; i < n; ++i) {
                    std::string b = Body(o.sent++);
                    client->SendMessage(std::vector<std::uint8_t>(b.begin(), b.end()), kEcho);
                }
                step();
            },
            [&] {
                engine::Engine::Step(kFrame);
                return lua.DoString("return received").As<long>() >= o.sent;
            });
        o.cpu = CpuSeconds() - cpu0;
        state.SetIterationTime(o.cpu);
        o.received = lua.DoString("return received").As<long>();
        o.reordered = lua.DoString("return reordered").As<long>();
        client->Dispose();
        g_project = std::move(o);
        engine::ResetStatics();
    }
}

void BM_loopback_asio(benchmark::State& state) {
    for (auto _ : state) {
        jextest::GameServerProcess server(ServerProgram(), {});
        asio::io_context io;
        asio::ip::tcp::socket socket(io);
        socket.connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(server.port())});
        socket.set_option(asio::ip::tcp::no_delay(true));
        socket.non_blocking(true);
        Outcome o;
        long expect = 0;
        std::uint16_t index = 0;
        std::vector<std::uint8_t> in, out;
        std::uint8_t buf[65536];
        auto read = [&] {
            asio::error_code ec;
            for (;;) {
                std::size_t n = socket.read_some(asio::buffer(buf), ec);
                if (ec) break;
                in.insert(in.end(), buf, buf + n);
            }
            std::size_t at = 0;
            while (in.size() - at >= 8) {
                const std::size_t len = 8 + (in[at + 1] | in[at + 2] << 8);
                if (in.size() - at < len) break;
                std::uint16_t id = 0, idx = 0;
                auto body = jex::pbproc::api::decode({in.data() + at, len}, id, idx);
                at += len;
                if (!body) continue;
                long seq = std::atol(std::string(body->begin(), body->begin() + 8).c_str());
                if (seq != expect) ++o.reordered;
                expect = seq + 1;
                ++o.received;
            }
            in.erase(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(at));
        };
        const double cpu0 = CpuSeconds();
        Schedule(
            [&](long n) {
                out.clear();
                for (long i = 0; i < n; ++i) {
                    std::string b = Body(o.sent++);
                    auto f = jex::pbproc::api::encode(
                        {reinterpret_cast<const std::uint8_t*>(b.data()), b.size()}, kEcho, ++index);
                    out.insert(out.end(), f->begin(), f->end());
                }
                std::size_t done = 0;
                while (done < out.size()) {
                    asio::error_code ec;
                    done += socket.write_some(asio::buffer(out.data() + done, out.size() - done), ec);
                    if (ec && ec != asio::error::would_block) break;
                    if (ec) read();  // keep the server's replies moving while our sends wait
                }
                read();
            },
            [&] {
                read();
                return o.received >= o.sent;
            });
        o.cpu = CpuSeconds() - cpu0;
        state.SetIterationTime(o.cpu);
        g_baseline = std::move(o);
    }
}

BENCHMARK(BM_loopback_project)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_loopback_asio)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

double P99(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(v.size() * 0.99))];
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--load_seconds=", 15) == 0)
            g_seconds = std::max(1.0, std::atof(argv[i] + 15));
        else
            rest.push_back(argv[i]);
    }
    argc = static_cast<int>(rest.size());
    rest.push_back(nullptr);
    argv = rest.data();
    jex::BindCustom::RegisterComponentTypes();
    engine::Application::SetUpProcess();
    benchmark::Initialize(&argc, argv);
    jexbench::BestTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("FIGURE loopback_frames_sent %ld frames\n", g_project.sent);
    std::printf("FIGURE loopback_lost_frames %ld frames\n", g_project.sent - g_project.received);
    std::printf("FIGURE loopback_reordered_frames %ld frames\n", g_project.reordered);
    std::printf("FIGURE loopback_step_p99_us %.1f us\n", P99(g_project.stepMicros));
    std::printf("FIGURE loopback_asio_lost_frames %ld frames\n", g_baseline.sent - g_baseline.received);
    if (g_project.cpu > 0 && g_baseline.cpu > 0)
        std::printf("RATIO loopback_10k_vs_asio %.3f\n", g_project.cpu / g_baseline.cpu);
    benchmark::Shutdown();
    return 0;
}
