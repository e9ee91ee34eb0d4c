// Launch to "main" for the sample on the direct road, against jexserve on loopback: the scene
// "start", the start screen, the configuration fetch, the manifest and the script host's binding,
// frames stepped back to back at dt = 1/60. The baseline is the script host started straight from
// the package, as before there was a start-up road: the ratio is what the road adds. Figures: the
// road's frames and its wall-clock seconds.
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

std::unique_ptr<jexbench::BenchDir> g_dir;
std::unique_ptr<jextest::GameServerProcess> g_content;
// Every repetition's figures; the medians are reported, since the frames that the fetch spans
// depend on when the loopback answer arrives.
std::vector<double> g_road, g_direct, g_roadFrames;

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Fresh() {
    engine::ResetStatics();
    fs::remove_all(g_dir->path() / "data");
    fs::create_directories(g_dir->path() / "data");
    engine::Application::SetFolders((g_dir->path() / "data").string(), (g_dir->path() / "package").string());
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

void BM_launch_road(benchmark::State& state) {
    for (auto _ : state) {
        Fresh();
        auto start = Clock::now();
        jex::RegisterStartScene();
        engine::SceneManager::LoadScene(jex::kStartSceneName);
        long frames = StepToMain();
        double s = std::chrono::duration<double>(Clock::now() - start).count();
        if (frames < 0) state.SkipWithError("main never ran");
        state.SetIterationTime(s);
        g_roadFrames.push_back(static_cast<double>(frames));
        g_road.push_back(s);
    }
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
BENCHMARK(BM_launch_direct)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    engine::Application::SetUpProcess();
    engine::RegisterComponentTypes(engine::EngineComponentTypes());
    jex::BindCustom::RegisterComponentTypes();
    g_dir = std::make_unique<jexbench::BenchDir>();
    fs::create_directories(g_dir->path() / "domain");
    g_content = std::make_unique<jextest::GameServerProcess>(
        jexbench::BuildProgram("jexserve"),
        std::vector<std::string>{"--root", (g_dir->path() / "domain").string(), "--quiet"});
    const std::string pack = "bash '" JEX_SOURCE_DIR "/scripts/pack-sample' --jexpack '" +
                             jexbench::BuildProgram("jexpack") + "' --out '" + g_dir->path().string() +
                             "' --asset-domain http://127.0.0.1:" + std::to_string(g_content->port()) +
                             " > /dev/null";
    if (std::system(pack.c_str()) != 0) {
        std::fprintf(stderr, "launch_bench: packing the sample failed\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const double road = Median(g_road), direct = Median(g_direct);
    if (road > 0 && direct > 0) std::printf("RATIO launch_to_main %.3f\n", road / direct);
    std::printf("FIGURE launch_to_main_frames %.0f frames\n", Median(g_roadFrames));
    std::printf("FIGURE launch_to_main_seconds %.4f s\n", road);
    benchmark::Shutdown();
    engine::ResetStatics();
    g_content.reset();
    g_dir.reset();
    return 0;
}
