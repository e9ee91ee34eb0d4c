/*
 * Publishes the share manager to Lua as a class under ScriptBehaviourBase, reached through
 * Instance. A script that calls ShareSuccess or ShareFail ends up in its own function of that
 * name. GetShareImpl is left to C++ callers.
 */
#include "channel/ChannelBindings.h"
#include "channel/SharedSDKManager.h"
#include "platform/lua/Binding.h"

namespace jex {

void RegisterSharedSDKManager(lua_State* L) {
    jexlua::Class<SharedSDKManager, ScriptBehaviourBase>(L, "SharedSDKManager")
        .StaticProperty<&SharedSDKManager::Instance>("Instance")
        .Method<&SharedSDKManager::Init>("Init")
        .Method<&SharedSDKManager::ShareWebpage>("ShareWebpage")
        .Method<&SharedSDKManager::ShareImage>("ShareImage")
        .Method<&SharedSDKManager::ShareSuccess>("ShareSuccess")
        .Method<&SharedSDKManager::ShareFail>("ShareFail");
}

}  // namespace jex
