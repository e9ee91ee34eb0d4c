/*
 * Binds CustomText to Lua. Assigning text there goes through setText and so counts as set by code,
 * while hasSetText has no setter.
 */
#include "platform/lua/Binding.h"
#include "ui/CustomText.h"
#include "ui/UIBindings.h"

namespace jex {

namespace {
std::string GetText(const CustomText& t) {
    return t.text();
}
void SetText(CustomText& t, std::string s) {
    t.setText(std::move(s));
}
}  // namespace

void RegisterCustomText(lua_State* L) {
    jexlua::Class<CustomText, engine::Text>(L, "CustomText")
        .Property<&GetText, &SetText>("text")
        .Property<&CustomText::hasSetText>("hasSetText");
}

}  // namespace jex
