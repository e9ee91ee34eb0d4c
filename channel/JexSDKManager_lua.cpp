#include "channel/ChannelBindings.h"
#include "channel/JexSDKManager.h"
#include "platform/lua/Binding.h"

namespace jex {

namespace {
void Login0(JexSDKManager& m) {
    m.Login();
}
void Login1(JexSDKManager& m, LoginPlatform platform) {
    m.Login(platform);
}
void LoginSucc2(JexSDKManager& m, const std::string& platform, const std::string& sid) {
    m.LoginSucc(platform, sid);
}
void LoginSucc3(JexSDKManager& m, const std::string& platform, const std::string& uid,
                const std::string& token) {
    m.LoginSucc(platform, uid, token);
}
void LoginSucc4(JexSDKManager& m, const std::string& platform, const std::string& channel,
                const std::string& openid, const std::string& token) {
    m.LoginSucc(platform, channel, openid, token);
}
}  // namespace

void RegisterJexSDKManager(lua_State* L) {
    jexlua::Class<JexSDKManager, ScriptBehaviourBase>(L, "JexSDKManager")
        .StaticProperty<&JexSDKManager::Instance>("Instance")
        .Method<&JexSDKManager::InitSDK>("InitSDK")
        .Method<&JexSDKManager::ExitSDK>("ExitSDK")
        .Overloads<&Login0, &Login1>("Login")
        .Method<&JexSDKManager::Logout>("Logout")
        .Method<&JexSDKManager::Pay>("Pay")
        .Method<&JexSDKManager::RoleCreate>("RoleCreate")
        .Method<&JexSDKManager::RoleEnterGame>("RoleEnterGame")
        .Method<&JexSDKManager::RoleUpgrade>("RoleUpgrade")
        .Method<&JexSDKManager::GetPayOrderArgs>("GetPayOrderArgs")
        .Method<&JexSDKManager::CallCustomMethod>("CallCustomMethod")
        .Method<&JexSDKManager::toastMessage>("toastMessage")
        .Method<&JexSDKManager::InitSucc>("InitSucc")
        .Method<&JexSDKManager::InitFailed>("InitFailed")
        .Overloads<&LoginSucc2, &LoginSucc3, &LoginSucc4>("LoginSucc")
        .Method<&JexSDKManager::LoginFailed>("LoginFailed")
        .Method<&JexSDKManager::LogoutSucc>("LogoutSucc")
        .Method<&JexSDKManager::LogoutFailed>("LogoutFailed")
        .Method<&JexSDKManager::CallLuaFunction>("CallLuaFunction")
        .Method<&JexSDKManager::CallLuaFunctionByParams>("CallLuaFunctionByParams");
}

}  // namespace jex
