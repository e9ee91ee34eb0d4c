#include "platform/lua/Binding.h"
#include "ui/JexTouchInput.h"
#include "ui/JexTouchInputManager.h"
#include "ui/UIBindings.h"

namespace jex {

void RegisterJexTouchInputManager(lua_State* L) {
    jexlua::Class<JexTouchInputManager>(L, "JexTouchInputManager")
        .Static<&JexTouchInputManager::RegisterTouchInput>("RegisterTouchInput")
        .Static<&JexTouchInputManager::UnregisterTouchInput>("UnregisterTouchInput")
        .Static<&JexTouchInputManager::CheckPosition>("CheckPosition");
}

}  // namespace jex
