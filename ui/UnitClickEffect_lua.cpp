/*
 * Lets scripts show the click marker for either outcome and hide it before its time is up.
 */
#include "platform/lua/Binding.h"
#include "ui/UIBindings.h"
#include "ui/UnitClickEffect.h"

namespace jex {

void RegisterUnitClickEffect(lua_State* L) {
    jexlua::Class<UnitClickEffect, engine::Component>(L, "UnitClickEffect")
        .Method<&UnitClickEffect::Click>("Click")
        .Method<&UnitClickEffect::Hide>("Hide");
}

}  // namespace jex
