/*
 * Registers UIButton for Lua with its two look switches, and the UIEffectType enum whose values
 * SetUIEffect takes.
 */
#include "platform/lua/Binding.h"
#include "ui/UIBindings.h"
#include "ui/UIButton.h"

namespace jex {

void RegisterUIButton(lua_State* L) {
    // SetShader is public in C++ but not bound; scripts reach it through these two methods.
    jexlua::Class<UIButton, engine::Component>(L, "UIButton")
        .Method<&UIButton::SetGray>("SetGray")
        .Method<&UIButton::SetUIEffect>("SetUIEffect");
}

void RegisterUIEffectType(lua_State* L) {
    jexlua::Enum<UIEffectType>(L, "UIEffectType",
                               {{"None", UIEffectType::None},
                                {"Light", UIEffectType::Light},
                                {"Dark", UIEffectType::Dark},
                                {"Gray", UIEffectType::Gray}});
}

}  // namespace jex
