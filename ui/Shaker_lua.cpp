/*
 * Lets Lua scripts start a shake and set its amplitudes and speed; a positive power passed to
 * Shake overwrites that speed.
 */
#include "platform/lua/Binding.h"
#include "ui/Shaker.h"
#include "ui/UIBindings.h"

namespace jex {

void RegisterShaker(lua_State* L) {
    jexlua::Class<Shaker, engine::Component>(L, "Shaker")
        .Method<&Shaker::Shake>("Shake")
        .Field<&Shaker::PositionScale>("PositionScale")
        .Field<&Shaker::RotationScale>("RotationScale")
        .Field<&Shaker::shakeSpeed>("shakeSpeed");
}

}  // namespace jex
