#include "app/jexhost/Player.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>

#include "foundation/PathUtil.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "script/JexLuaManager.h"

namespace jexhost {

namespace {
std::atomic<bool> g_interrupted{false};
extern "C" void OnSignal(int) {
    g_interrupted = true;
}

constexpr double kRealFrame = 1.0 / 60;  // pace of real-time runs

// The start scene until the start-up screen takes it over: starts the script host when the package
// (or the local folder) has a script bundle.
void BootScripts() {
    namespace fs = std::filesystem;
    const std::string rel = jex::PathUtil::GetAssetPath("lua.u3d");
    if (!fs::exists(jex::PathUtil::AssetLocalPath() + "/" + rel) &&
        !fs::exists(engine::Application::dataPath() + "/assets/" + rel)) {
        engine::Log::Info("jexhost: the package has no script bundle; the scene 'start' stays empty");
        return;
    }
    jex::JexLuaManager* lua = jex::JexLuaManager::Instance();
    if (!lua || lua->loadState() != jex::JexLuaManager::LoadState::NotStarted) return;
    lua->Init([](int p) { engine::Log::Info("jexhost: binding " + std::to_string(p) + "%"); });
}
}  // namespace

RunResult Run(const Options& o) {
    using clock = std::chrono::steady_clock;
    engine::Application::SetFolders(o.data, o.package);
    if (!engine::SceneManager::HasScene("start"))
        engine::SceneManager::RegisterBuilder("start", &BootScripts);
    engine::SceneManager::LoadScene("start");
    engine::Log::Info("jexhost: package " + o.package + ", data " + o.data + ", loading scene 'start'");

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    RunResult r;
    const auto begin = clock::now();
    auto last = begin;
    const double pace = o.dt.value_or(kRealFrame);
    auto due = begin;
    double elapsed = 0;  // what --seconds counts: simulated with --dt, else real
    for (;;) {
        if (o.frames && r.frames >= *o.frames) break;
        if (o.seconds && elapsed >= *o.seconds - 1e-9) break;
        if (engine::Application::quitRequested() || g_interrupted) break;

        auto now = clock::now();
        double dt = o.dt ? *o.dt : std::chrono::duration<double>(now - last).count();
        last = now;
        engine::Engine::Step(dt);
        ++r.frames;
        elapsed += dt;

        // Wait (in the web requests' poll) until the next frame is due; never spin.
        due += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(pace));
        if (due < clock::now()) due = clock::now();
        if (!(o.frames && r.frames >= *o.frames) && !(o.seconds && elapsed >= *o.seconds - 1e-9) &&
            !engine::Application::quitRequested())
            engine::Engine::WaitUntil(due);
    }
    r.quit = engine::Application::quitRequested();
    r.gameSeconds = engine::Time::time();
    engine::Engine::Shutdown();
    r.realSeconds = std::chrono::duration<double>(clock::now() - begin).count();
    return r;
}

}  // namespace jexhost
