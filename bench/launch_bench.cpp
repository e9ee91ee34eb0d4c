// Launch to "main" for the sample on the direct road, against jexserve on loopback: the scene
// "start", the start screen, the configuration fetch, the manifest and the script host's binding,
// frames stepped back to back at dt = 1/60. The baseline is the script host started straight from
// the package, as before there was a start-up road: the ratio is what the road adds. Figures: the
// road's frames and its wall-clock seconds. The same road with the sample's two patches to fetch, check
// and unpack (a fresh data folder each time) gives the patched figures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/PatchBenchFiles.h"
#include "platform/engine/Application.h"
#include "platform/engine/ComponentTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/StaticReset.h"
#include "script/BindCustom.h"
#include "script/JexLuaManager.h"
#include "script/JexSingleton.h"
#include "startup/StartScene.h"
#include "tests/support/GameServerProcess.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

std::unique_ptr<jexbench::BenchDir> g_dir, g_patchedDir;
std::unique_ptr<jextest::GameServerProcess> g_content, g_patchedContent;
// Every repetition's figures; the medians are reported, since the frames that the fetch spans
// depend on when the loopback answer arrives.
std::vector<double> g_road, g_direct, g_roadFrames, g_patched, g_patchedFrames;

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Fresh(const jexbench::BenchDir& dir = *g_dir) {
    engine::ResetStatics();
    fs::remove_all(dir.path() / "data");
    fs::create_directories(dir.path() / "data");
    engine::Application::SetFolders((dir.path() / "data").string(), (dir.path() / "package").string());
}

bool MainRan() {
    auto* lua = jex::JexSingleton::FindSingleTon<jex::JexLuaManager>();
    return lua && lua->mainState() == jex::JexLuaManager::MainState::Ran;
}

// Steps frames back to back until "main" has run; the frames it took, or -1 after 30 s.
long StepToMain() {
    const auto limit = Clock::now() + std::chrono::seconds(30);
    long frames = 0;
    while (!MainRan()) {
        if (Clock::now() > limit) return -1;
        engine::Engine::Step(1.0 / 60);
        ++frames;
    }
    return frames;
}

void Road(benchmark::State& state, const jexbench::BenchDir& dir, std::vector<double>& seconds,
          std::vector<double>& framesTaken) {
    for (auto _ : state) {
        Fresh(dir);
        auto start = Clock::now();
        jex::RegisterStartScene();
        engine::SceneManager::LoadScene(jex::kStartSceneName);
        long frames = StepToMain();
        double s = std::chrono::duration<double>(Clock::now() - start).count();
        if (frames < 0) state.SkipWithError("main never ran");
        state.SetIterationTime(s);
        framesTaken.push_back(static_cast<double>(frames));
        seconds.push_back(s);
    }
}

void BM_launch_road(benchmark::State& state) {
    Road(state, *g_dir, g_road, g_roadFrames);
}

void BM_launch_patched(benchmark::State& state) {
    Road(state, *g_patchedDir, g_patched, g_patchedFrames);
}

void BM_launch_direct(benchmark::State& state) {
    for (auto _ : state) {
        Fresh();
        auto start = Clock::now();
        jex::JexLuaManager::Instance()->Init(nullptr);
        long frames = StepToMain();
        double s = std::chrono::duration<double>(Clock::now() - start).count();
        if (frames < 0) state.SkipWithError("main never ran");
        state.SetIterationTime(s);
        g_direct.push_back(s);
    }
}

BENCHMARK(BM_launch_road)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10)->UseManualTime();
BENCHMARK(BM_launch_patched)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10)->UseManualTime();
BENCHMARK(BM_launch_direct)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    engine::Application::SetUpProcess();
    engine::RegisterComponentTypes(engine::EngineComponentTypes());
    jex::BindCustom::RegisterComponentTypes();
    // The sample as it is, and with its patches, each on a content server of its own.
    auto serve = [](std::unique_ptr<jexbench::BenchDir>& dir,
                    std::unique_ptr<jextest::GameServerProcess>& content, bool patched) {
        dir = std::make_unique<jexbench::BenchDir>();
        fs::create_directories(dir->path() / "domain");
        content = std::make_unique<jextest::GameServerProcess>(
            jexbench::BuildProgram("jexserve"),
            std::vector<std::string>{"--root", (dir->path() / "domain").string(), "--quiet"});
        const std::string keys = " --key-file '" + (dir->path() / "key.json").string() + "' --patch-key '" +
                                 (dir->path() / "patch.pem").string() + "'";
        const std::string pack = "bash '" JEX_SOURCE_DIR "/scripts/pack-sample' --jexpack '" +
                                 jexbench::BuildProgram("jexpack") + "' --out '" + dir->path().string() +
                                 "' --asset-domain http://127.0.0.1:" + std::to_string(content->port()) +
                                 (patched ? keys : "") + " > /dev/null";
        return std::system(pack.c_str()) == 0;
    };
    if (!serve(g_dir, g_content, false) || !serve(g_patchedDir, g_patchedContent, true)) {
        std::fprintf(stderr, "launch_bench: packing the sample failed\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const double road = Median(g_road), direct = Median(g_direct);
    if (road > 0 && direct > 0) std::printf("RATIO launch_to_main %.3f\n", road / direct);
    std::printf("FIGURE launch_to_main_frames %.0f frames\n", Median(g_roadFrames));
    std::printf("FIGURE launch_to_main_seconds %.4f s\n", road);
    std::printf("FIGURE launch_to_main_patched_frames %.0f frames\n", Median(g_patchedFrames));
    std::printf("FIGURE launch_to_main_patched_seconds %.4f s\n", Median(g_patched));
    benchmark::Shutdown();
    engine::ResetStatics();
    g_content.reset();
    g_patchedContent.reset();
    g_dir.reset();
    g_patchedDir.reset();
    return 0;
}
