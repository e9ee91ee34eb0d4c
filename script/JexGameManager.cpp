/*
 * Forwards the application's pause, quit and destruction to methods of a script module, and lets
 * scripts delay a function call until an engine wait is over. JexGameManager names its module and
 * passes each event on through CallMethod; JexLuaCoroutine checks its arguments at once and leaves
 * the call to a routine.
 */
#include "script/JexGameManager.h"

#include "platform/engine/Log.h"
#include "platform/lua/EngineBindings.h"
#include "script/JexSingleton.h"
#include "script/Providers.h"

namespace jex {

JEX_DEFINE_COMPONENT(JexGameManager, ScriptBehaviourBase, "JexGameManager", nullptr)
JEX_DEFINE_COMPONENT(JexLuaCoroutine, engine::Component, "JexLuaCoroutine", nullptr)

JexGameManager* JexGameManager::Instance() {
    return JexSingleton::GetSingleTon<JexGameManager>();
}

void JexGameManager::OnCreate() {
    // Set first, so that the name is in place when the base class's OnCreate runs.
    m_LuaClassName = kModule;
    ScriptBehaviourBase::OnCreate();
}

void JexGameManager::OnPause(bool paused) {
    CallMethod(kOnAppPause, paused);
}
void JexGameManager::OnQuit() {
    CallMethod(kOnAppQuit);
}

void JexGameManager::OnDestroy() {
    // The localization lookup is cleared before the script's on_destroy runs.
    providers::Run(providers::ClearLocalizationLookup());
    CallMethod(ScriptBehaviourMethod::on_destroy);
}

void JexLuaCoroutine::ExecuteWhen(jexlua::LuaRef instruction, jexlua::LuaRef func, jexlua::LuaRef param) {
    constexpr const char* kName = "JexLuaCoroutine.ExecuteWhen";
    // Checked before the routine starts, so a bad argument throws to the caller instead of
    // surfacing after the wait.
    engine::Wait wait = jexlua::WaitFromLua(instruction, kName, "instruction");
    // param is any value: it is passed as the one argument, not spread like args.
    CheckLaterCall(kName, func, nullptr);
    // Captures nothing: a coroutine's frame keeps its parameters, but captures would die with this
    // lambda when ExecuteWhen returns.
    auto routine = [](JexLuaCoroutine* self, engine::Wait w, jexlua::LuaRef f,
                      jexlua::LuaRef p) -> engine::Routine {
        co_await std::move(w);
        auto r = f.TryCall(p);
        // A Closed result ends the routine silently; other failures are logged as warnings.
        if (!r.ok() && r.status != jexlua::CallResult::Status::Closed)
            engine::Log::Warning(ScriptBehaviourBase::FailureText(r.error), self->sceneObject());
    };
    StartRoutine(routine(this, std::move(wait), std::move(func), std::move(param)),
                 "JexLuaCoroutine.ExecuteWhen");
}

}  // namespace jex
