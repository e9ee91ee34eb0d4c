#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/lua/Binding.h"
#include "platform/lua/EngineBindingsInternal.h"

namespace jexlua {

namespace {
using namespace engine;

// Type tables only: the services are static.
struct TimeType {};
struct ApplicationType {};
struct ScreenType {};
struct PrefsType {};
struct SceneManagerType {};
struct LogType_ {};

double FixedDelta() {
    return Time::fixedDeltaTime;
}
int Reachability() {
    return static_cast<int>(Application::internetReachability());
}

// Scripts log without a context object, and read prefs with or without their default.
template <void (*F)(const std::string&, const Object*)>
void LogLine(const std::string& m) {
    F(m, nullptr);
}
int PrefsGetInt(const std::string& k) {
    return Prefs::GetInt(k);
}
float PrefsGetFloat(const std::string& k) {
    return Prefs::GetFloat(k);
}
std::string PrefsGetString(const std::string& k) {
    return Prefs::GetString(k);
}
}  // namespace

void RegisterEngineServices(lua_State* L) {
    Class<TimeType>(L, "Engine.Time")
        .StaticProperty<&Time::deltaTime>("deltaTime")
        .StaticProperty<&Time::unscaledDeltaTime>("unscaledDeltaTime")
        .StaticProperty<&Time::time>("time")
        .StaticProperty<&Time::unscaledTime>("unscaledTime")
        .StaticProperty<&Time::realtimeSinceStartup>("realtimeSinceStartup")
        .StaticProperty<&Time::timeScale, &Time::SetTimeScale>("timeScale")
        .StaticProperty<&Time::frameCount>("frameCount")
        .StaticProperty<&FixedDelta>("fixedDeltaTime");
    Class<ApplicationType>(L, "Engine.Application")
        .StaticProperty<&Application::persistentDataPath>("persistentDataPath")
        .StaticProperty<&Application::dataPath>("dataPath")
        .StaticProperty<&Application::streamingAssetsPath>("streamingAssetsPath")
        .StaticProperty<&Application::isPlaying>("isPlaying")
        .StaticProperty<&Application::isEditor>("isEditor")
        .StaticProperty<&Application::platform>("platform")
        .StaticProperty<&Reachability>("internetReachability")
        .Static<&Application::Quit>("Quit");
    Enum<NetworkReachability>(
        L, "Engine.NetworkReachability",
        {{"NotReachable", NetworkReachability::NotReachable},
         {"ReachableViaCarrierDataNetwork", NetworkReachability::ReachableViaCarrierDataNetwork},
         {"ReachableViaLocalAreaNetwork", NetworkReachability::ReachableViaLocalAreaNetwork}});
    Class<ScreenType>(L, "Engine.Screen")
        .StaticProperty<&Screen::width>("width")
        .StaticProperty<&Screen::height>("height");
    Class<PrefsType>(L, "Engine.Prefs")
        .StaticOverloads<&PrefsGetInt, &Prefs::GetInt>("GetInt")
        .StaticOverloads<&PrefsGetFloat, &Prefs::GetFloat>("GetFloat")
        .StaticOverloads<&PrefsGetString, &Prefs::GetString>("GetString")
        .Static<&Prefs::SetInt>("SetInt")
        .Static<&Prefs::SetFloat>("SetFloat")
        .Static<&Prefs::SetString>("SetString")
        .Static<&Prefs::HasKey>("HasKey")
        .Static<&Prefs::DeleteKey>("DeleteKey")
        .Static<&Prefs::Save>("Save");
    Class<SceneManagerType>(L, "Engine.SceneManager")
        .Static<&SceneManager::LoadScene>("LoadScene")
        .Static<&SceneManager::LoadSceneAsync>("LoadSceneAsync")
        .StaticProperty<&SceneManager::activeSceneName>("activeSceneName");
    Class<LogType_>(L, "Engine.Log")
        .Static<&LogLine<&Log::Info>>("Info")
        .Static<&LogLine<&Log::Warning>>("Warning")
        .Static<&LogLine<&Log::Error>>("Error");
}

}  // namespace jexlua
