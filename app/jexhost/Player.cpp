#include "app/jexhost/Player.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>

#include "app/jexhost/SimulatedPhone.h"
#include "foundation/PathUtil.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/Wakeup.h"
#include "platform/java/JavaBridge.h"
#include "script/JexLuaManager.h"
#include "script/JexSingleton.h"
#include "startup/GameBootstrap.h"
#include "startup/GameStartController.h"
#include "startup/StartScene.h"

namespace jexhost {

namespace {
std::atomic<int> g_signal{0};
extern "C" void OnSignal(int sig) {
    g_signal = sig;
    engine::Wakeup::Raise();
}

// The first SIGINT or SIGTERM ends the run after the frame under way; the handler then resets, so a
// second one ends a process whose frame never returns.
void CatchSignals() {
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sa.sa_flags = SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

constexpr double kRealFrame = 1.0 / 60;  // pace of real-time runs

// Read before the shutdown, while the objects live: why the game did not start, if it did not.
std::optional<std::string> WhyTheGameDidNotStart() {
    namespace fs = std::filesystem;
    using jex::JexLuaManager;
    if (const auto& failure = jex::GameBootstrap::startupFailure()) return *failure;
    JexLuaManager* lua = jex::JexSingleton::FindSingleTon<JexLuaManager>();
    if (lua && lua->loadState() == JexLuaManager::LoadState::Failed) {
        const std::string rel = jex::PathUtil::GetAssetPath("lua.u3d");
        const std::string packaged = engine::Application::dataPath() + "/assets/" + rel;
        if (!fs::exists(jex::PathUtil::AssetLocalPath() + "/" + rel) && !fs::exists(packaged))
            return "The package has no script bundle " + packaged + " (jexpack scripts --out makes one)";
        return lua->failure();
    }
    const bool ready = lua && lua->loadState() == JexLuaManager::LoadState::Ready;
    if (ready && (lua->mainState() == JexLuaManager::MainState::Missing ||
                  lua->mainState() == JexLuaManager::MainState::Failed))
        return lua->failure();
    if (!(ready && lua->mainState() == JexLuaManager::MainState::Ran))
        if (const auto& shown = jex::GameStartController::shownError())
            return "The start-up ended on its error dialog: " + *shown;
    return std::nullopt;  // started, or the run ended before "main" was due
}
}  // namespace

RunResult Run(const Options& o) {
    using clock = std::chrono::steady_clock;
    // Signals first: from the first line on, SIGINT and SIGTERM end the run the orderly way.
    CatchSignals();
    engine::Application::SetFolders(o.data, o.package);
    // The engine's reachability and the phone's own Wi-Fi state tell one story.
    using engine::NetworkReachability;
    engine::Application::SetInternetReachability(
        o.network == Network::Wifi      ? NetworkReachability::ReachableViaLocalAreaNetwork
        : o.network == Network::Carrier ? NetworkReachability::ReachableViaCarrierDataNetwork
                                        : NetworkReachability::NotReachable);
    jexjava::JavaBridge::Install(std::make_shared<SimulatedPhone>(o.network == Network::Wifi));
    jex::RegisterStartScene();
    engine::SceneManager::LoadScene(jex::kStartSceneName);
    engine::Log::Info("jexhost: package " + o.package + ", data " + o.data + ", loading scene 'start'");

    RunResult r;
    const auto begin = clock::now();
    auto last = begin;
    const double pace = o.dt.value_or(kRealFrame);
    auto due = begin;
    double elapsed = 0;  // what --seconds counts: simulated with --dt, else real
    auto done = [&] {
        return (o.frames && r.frames >= *o.frames) || (o.seconds && elapsed >= *o.seconds - 1e-9) ||
               engine::Application::quitRequested() || g_signal;
    };
    while (!done()) {
        auto now = clock::now();
        double dt = o.dt ? *o.dt : std::chrono::duration<double>(now - last).count();
        last = now;
        engine::Engine::Step(dt);
        ++r.frames;
        elapsed += dt;

        // Wait (in the web requests' poll) until the next frame is due; never spin. A signal ends
        // the wait at once.
        due += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(pace));
        if (due < clock::now()) due = clock::now();
        if (!done()) engine::Engine::WaitUntil(due);
    }
    r.quit = engine::Application::quitRequested();
    r.signal = g_signal;
    r.failure = WhyTheGameDidNotStart();
    r.gameSeconds = engine::Time::time();
    engine::Engine::Shutdown();
    r.realSeconds = std::chrono::duration<double>(clock::now() - begin).count();
    return r;
}

}  // namespace jexhost
