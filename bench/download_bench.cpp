// Downloading a 100 MB patch from jexserve on loopback: a web request streaming to its file (with
// the ceiling and the digest the patch road uses), stepped by the player's own frame loop at 60
// frames a second, against `curl -o` as a whole process. Both by the wall clock. Figure: the peak
// of the process's resident memory while the project downloads, which stays far below the patch's
// size because no body is held in memory.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "bench/PatchBenchFiles.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/WebRequest.h"
#include "startup/PatchArchive.h"
#include "tests/support/GameServerProcess.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

std::unique_ptr<jexbench::BenchDir> g_dir;
std::unique_ptr<jextest::GameServerProcess> g_server;
std::string g_url;
double g_project = 0, g_curl = 0, g_peakMb = 0;

void Keep(double& best, double s) {
    if (best == 0 || s < best) best = s;
}

// The process's peak resident memory in MB since the last ResetPeak.
double PeakMb() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024;
    return 0;
}
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_download_project(benchmark::State& state) {
    const fs::path file = g_dir->path() / "res.zip";
    const auto ceiling = jex::PatchArchive::DownloadCeiling(
        static_cast<std::int32_t>(fs::file_size(g_dir->path() / "cdn" / "res.zip") / 1024 + 1), 0);
    for (auto _ : state) {
        fs::remove(file);
        ResetPeak();
        auto start = Clock::now();
        auto r = engine::WebRequest::Download(g_url, file.string(), ceiling);
        r->Send();
        auto next = Clock::now();
        while (!r->isDone()) {
            engine::Engine::Step(1.0 / 60);
            next += std::chrono::microseconds(16667);
            engine::Engine::WaitUntil(next);
        }
        double s = std::chrono::duration<double>(Clock::now() - start).count();
        if (r->result() != engine::WebRequest::Result::Success) state.SkipWithError("the download failed");
        state.SetIterationTime(s);
        Keep(g_project, s);
        g_peakMb = std::max(g_peakMb, PeakMb());
        r->Dispose();
    }
}

void BM_download_curl(benchmark::State& state) {
    const fs::path file = g_dir->path() / "curl.zip";
    for (auto _ : state) {
        fs::remove(file);
        double s = jexbench::TimeProcess({"curl", "-s", "-f", "-o", file.string(), g_url});
        state.SetIterationTime(s);
        Keep(g_curl, s);
    }
}

BENCHMARK(BM_download_project)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseManualTime();
BENCHMARK(BM_download_curl)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    engine::Application::SetUpProcess();
    g_dir = std::make_unique<jexbench::BenchDir>();
    fs::create_directories(g_dir->path() / "cdn");
    jexbench::BuildPatchArchive(g_dir->path() / "cdn" / "res.zip");
    // What building the archive took goes back to the system, so the peak is the download's own.
    malloc_trim(0);
    g_server = std::make_unique<jextest::GameServerProcess>(
        jexbench::BuildProgram("jexserve"),
        std::vector<std::string>{"--root", (g_dir->path() / "cdn").string(), "--quiet"});
    g_url = "http://127.0.0.1:" + std::to_string(g_server->port()) + "/res.zip";
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (g_project > 0 && g_curl > 0) std::printf("RATIO download_100mb %.3f\n", g_project / g_curl);
    std::printf("FIGURE download_peak_rss_mb %.1f MB\n", g_peakMb);
    benchmark::Shutdown();
    g_server.reset();
    g_dir.reset();
    return 0;
}
