/*
 * Gives scripts the class JexGameManager on top of ScriptBehaviourBase: Instance reads as a static
 * property, and Init does nothing.
 */
#include "platform/lua/Binding.h"
#include "script/JexGameManager.h"
#include "script/ScriptBindings.h"

namespace jex {

void RegisterJexGameManager(lua_State* L) {
    jexlua::Class<JexGameManager, ScriptBehaviourBase>(L, "JexGameManager")
        .StaticProperty<&JexGameManager::Instance>("Instance")
        .Method<&JexGameManager::Init>("Init");
}

}  // namespace jex
