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

// What the start scene found; the verdict at the end of the run reads it.
struct Boot {
    bool built = false;    // the scene "start" was built
    std::string noBundle;  // the bundle's packaged path when there was none
    engine::Ref<jex::JexLuaManager> lua;
};
Boot g_boot;

// The start scene until the start-up screen takes it over: starts the script host when the package
// (or the local folder) has a script bundle.
void BootScripts() {
    namespace fs = std::filesystem;
    g_boot.built = true;
    const std::string rel = jex::PathUtil::GetAssetPath("lua.u3d");
    const std::string packaged = engine::Application::dataPath() + "/assets/" + rel;
    if (!fs::exists(jex::PathUtil::AssetLocalPath() + "/" + rel) && !fs::exists(packaged)) {
        g_boot.noBundle = packaged;
        engine::Log::Info("jexhost: the package has no script bundle; the scene 'start' stays empty");
        return;
    }
    g_boot.noBundle.clear();
    jex::JexLuaManager* lua = jex::JexLuaManager::Instance();
    g_boot.lua = lua;
    if (!lua || lua->loadState() != jex::JexLuaManager::LoadState::NotStarted) return;
    lua->Init([](int p) { engine::Log::Info("jexhost: binding " + std::to_string(p) + "%"); });
}

// Read before the shutdown, while the manager lives.
std::optional<std::string> WhyTheGameDidNotStart() {
    using jex::JexLuaManager;
    if (!g_boot.built) return std::nullopt;
    if (!g_boot.noBundle.empty())
        return "The package has no script bundle " + g_boot.noBundle + " (jexpack scripts --out makes one)";
    JexLuaManager* lua = g_boot.lua.get();
    if (!lua) return std::nullopt;
    if (lua->loadState() == JexLuaManager::LoadState::Failed) return lua->failure();
    if (lua->loadState() == JexLuaManager::LoadState::Ready &&
        (lua->mainState() == JexLuaManager::MainState::Missing ||
         lua->mainState() == JexLuaManager::MainState::Failed))
        return lua->failure();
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
    if (!engine::SceneManager::HasScene("start"))
        engine::SceneManager::RegisterBuilder("start", &BootScripts);
    engine::SceneManager::LoadScene("start");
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
