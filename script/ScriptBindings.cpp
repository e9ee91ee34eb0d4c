/*
 * Gathers the script folder's registration functions and component types into two lists, kept in
 * the same class order.
 */
#include "script/ScriptBindings.h"

#include "script/JexGameManager.h"
#include "script/JexLuaManager.h"
#include "script/JexSingleton.h"
#include "script/NativeManager.h"
#include "script/ScriptBehaviourBase.h"

namespace jex {

jexlua::RegistrationList ScriptBindList() {
    // ScriptBehaviourBase stands before the two classes that name it as their base. A new script
    // class needs an entry here and in ScriptComponentTypes.
    return {&RegisterScriptBehaviourBase, &RegisterScriptBehaviour, &RegisterScriptCameraBehaviour,
            &RegisterJexLuaManager,       &RegisterJexSingleton,    &RegisterJexGameManager,
            &RegisterJexLuaCoroutine,     &RegisterNativeManager};
}

engine::ComponentTypeList ScriptComponentTypes() {
    return {&ScriptBehaviourBase::StaticType,   &ScriptBehaviour::StaticType,
            &ScriptCameraBehaviour::StaticType, &JexLuaManager::StaticType,
            &JexSingleton::StaticType,          &JexGameManager::StaticType,
            &JexLuaCoroutine::StaticType,       &NativeManager::StaticType};
}

}  // namespace jex
