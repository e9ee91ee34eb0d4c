/*
 * Publishes the payment manager to Lua as a class under ScriptBehaviourBase, so that a script
 * reaches the object through Instance and starts a payment on it. The success and failure
 * callbacks are bound as ordinary methods too, which lets a script raise an outcome itself. The
 * strings are the names scripts use, so changing one breaks its callers.
 */
#include "channel/ChannelBindings.h"
#include "channel/PaySDKManager.h"
#include "platform/lua/Binding.h"

namespace jex {

void RegisterPaySDKManager(lua_State* L) {
    jexlua::Class<PaySDKManager, ScriptBehaviourBase>(L, "PaySDKManager")
        .StaticProperty<&PaySDKManager::Instance>("Instance")
        .Method<&PaySDKManager::InitSDK>("InitSDK")
        .Method<&PaySDKManager::PayAli>("PayAli")
        .Method<&PaySDKManager::PayWeChat>("PayWeChat")
        .Method<&PaySDKManager::PayiOS>("PayiOS")
        .Method<&PaySDKManager::AliPayCallback>("AliPayCallback")
        .Method<&PaySDKManager::AliPayFailCallback>("AliPayFailCallback")
        .Method<&PaySDKManager::WeChatPayCallback>("WeChatPayCallback")
        .Method<&PaySDKManager::WeChatPayFailCallback>("WeChatPayFailCallback")
        .Method<&PaySDKManager::iOSPayCallback>("iOSPayCallback")
        .Method<&PaySDKManager::iOSPayFailCallback>("iOSPayFailCallback");
}

}  // namespace jex
