/*
 * Gives Lua the TooltipManager class, with Hide and one overloaded Show that takes a message alone
 * or a sprite and a message, all static.
 */
#include "platform/lua/Binding.h"
#include "ui/TooltipManager.h"
#include "ui/UIBindings.h"

namespace jex {

namespace {
void Show1(const std::string& msg) {
    TooltipManager::Show(msg);
}
void Show2(engine::Sprite* sp, const std::string& msg) {
    TooltipManager::Show(sp, msg);
}
}  // namespace

void RegisterTooltipManager(lua_State* L) {
    jexlua::Class<TooltipManager, engine::Component>(L, "TooltipManager")
        .StaticOverloads<&Show1, &Show2>("Show")
        .Static<&TooltipManager::Hide>("Hide");
}

}  // namespace jex
