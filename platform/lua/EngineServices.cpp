/*
 * Publishes the engine's static services to Lua: touches, time, application and screen state,
 * saved preferences, scene loading and logging. Two entry points, RegisterEngineInput and
 * RegisterEngineServices, hand function addresses to the Class and Enum builders. Where a service
 * function cannot be bound as it stands, a small wrapper adapts it, for instance by turning a null
 * pointer into an exception or by filling in an argument. The wrappers hold no state, so a
 * script's read goes back to the engine for the current value.
 */
#include <stdexcept>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/Input.h"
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
struct InputType {};

// Returns a copy, so a touch that a script keeps does not point into the engine's own storage. A
// null from Input::GetTouch becomes an exception: if there is no touch 3, the script's call fails
// with "no touch 3".
engine::Touch TouchAt(int i) {
    const engine::Touch* t = Input::GetTouch(i);
    if (!t) throw std::out_of_range("no touch " + std::to_string(i));
    return *t;
}

// Time::fixedDeltaTime is a plain value, so this gives StaticProperty a getter function to bind.
double FixedDelta() {
    return Time::fixedDeltaTime;
}
// Hands scripts the enumerator's integer value instead of the enum type.
int Reachability() {
    return static_cast<int>(Application::internetReachability());
}

// Scripts log without a context object, and read prefs with or without their default.
template <void (*F)(const std::string&, const Object*)>
void LogLine(const std::string& m) {
    // F is a template argument, so each log function gets a wrapper of its own whose address can
    // be bound.
    F(m, nullptr);
}
// A function pointer carries no default arguments, so &Prefs::GetInt by itself demands the default
// too. This one-argument form lets the engine's own default apply.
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

void RegisterEngineInput(lua_State* L) {
    Enum<TouchPhase>(L, "Engine.TouchPhase",
                     {{"Began", TouchPhase::Began},
                      {"Moved", TouchPhase::Moved},
                      {"Stationary", TouchPhase::Stationary},
                      {"Ended", TouchPhase::Ended},
                      {"Canceled", TouchPhase::Canceled}});
    Class<engine::Touch>(L, "Engine.Touch")
        .ReadOnlyField<&engine::Touch::fingerId>("fingerId")
        .ReadOnlyField<&engine::Touch::phase>("phase")
        .ReadOnlyField<&engine::Touch::position>("position")
        .ReadOnlyField<&engine::Touch::deltaPosition>("deltaPosition")
        .ReadOnlyField<&engine::Touch::tapCount>("tapCount");
    Class<InputType>(L, "Engine.Input")
        .StaticProperty<&Input::touchCount>("touchCount")
        .Static<&TouchAt>("GetTouch");
}

void RegisterEngineServices(lua_State* L) {
    // timeScale is the one entry here with a setter; the others are given a getter only.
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
        .StaticProperty<&Application::systemLanguage>("systemLanguage")
        .Static<&Application::Quit>("Quit");
    Enum<NetworkReachability>(
        L, "Engine.NetworkReachability",
        {{"NotReachable", NetworkReachability::NotReachable},
         {"ReachableViaCarrierDataNetwork", NetworkReachability::ReachableViaCarrierDataNetwork},
         {"ReachableViaLocalAreaNetwork", NetworkReachability::ReachableViaLocalAreaNetwork}});
    Class<ScreenType>(L, "Engine.Screen")
        .StaticProperty<&Screen::width>("width")
        .StaticProperty<&Screen::height>("height");
    // Each getter is bound in two forms, so both GetInt("k") and GetInt("k", 5) find a match. The
    // short form is listed first, and the long one is the engine function itself.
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
