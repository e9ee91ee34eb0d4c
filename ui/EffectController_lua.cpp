/*
 * Exposes EffectController to Lua as a Component: scripts can play, stop and remove an effect, set
 * its flags and end callback, and read its state. Play and Stop go through small free functions,
 * while the rest binds members directly.
 */
#include "platform/lua/Binding.h"
#include "ui/EffectController.h"
#include "ui/UIBindings.h"

namespace jex {

namespace {
// Play and Stop are virtual: a derived effect's own run when a script calls them.
void Play(EffectController& e) {
    e.Play();
}
void Stop(EffectController& e, bool reset) {
    e.Stop(reset);
}
}  // namespace

void RegisterEffectController(lua_State* L) {
    // A property with a getter alone can only be read by scripts; TimeScale is the one that also
    // names a setter.
    jexlua::Class<EffectController, engine::Component>(L, "EffectController")
        .Method<&Play>("Play")
        .Method<&Stop>("Stop")
        .Method<&EffectController::Remove>("Remove")
        .Field<&EffectController::playAutomatically>("playAutomatically")
        .Field<&EffectController::autoRemove>("autoRemove")
        .Field<&EffectController::isFlip>("isFlip")
        .Field<&EffectController::onEffectEnd>("onEffectEnd")
        .Property<&EffectController::EffectTime>("EffectTime")
        .Property<&EffectController::isAlive>("isAlive")
        .Property<&EffectController::isPlaying>("isPlaying")
        .Property<&EffectController::TimeScale, &EffectController::SetTimeScale>("TimeScale");
}

}  // namespace jex
