#include "channel/JexSDKManager.h"

#include <jex/build_settings.h>

#include <functional>
#include <string_view>

#include "channel/AggregatorSDKImpl.h"
#include "channel/TianYiImpl.h"
#include "channel/UcSDKImpl.h"
#include "channel/XiaomiImpl.h"
#include "channel/YSDKImpl.h"
#include "platform/lua/LuaCall.h"
#include "script/JexSingleton.h"
#include "ui/Dialog.h"

namespace jex {

JEX_DEFINE_COMPONENT(JexSDKManager, ScriptBehaviourBase, "JexSDKManager", nullptr)

namespace {
constexpr std::string_view kAdapter = build::kChannelAdapter;
static_assert(kAdapter == "xiaomi" || kAdapter == "ysdk" || kAdapter == "aggregator" ||
                  kAdapter == "tianyi" || kAdapter == "uc" || kAdapter == "none",
              "JEX_CHANNEL_ADAPTER names no adapter of this system");
}  // namespace

std::unique_ptr<JexSDKImpl> MakeBuildSDKImpl() {
    if constexpr (kAdapter == "xiaomi") return std::make_unique<XiaomiImpl>();
    if constexpr (kAdapter == "ysdk") return std::make_unique<YSDKImpl>();
    // The channel plug-in adapters.
    if constexpr (kAdapter == "aggregator") return std::make_unique<AggregatorSDKImpl>();
    if constexpr (kAdapter == "tianyi") return std::make_unique<TianYiImpl>();
    if constexpr (kAdapter == "uc") return std::make_unique<UcSDKImpl>();
    return nullptr;
}

JexSDKManager::JexSDKManager() {
    using NoText = std::function<void()>;
    using Text = std::function<void(const std::string&)>;
    DeclareMessage("InitSDK", NoText([this] { InitSDK(); }));
    DeclareMessage("ExitSDK", NoText([this] { ExitSDK(); }));
    DeclareMessage("Login", NoText([this] { Login(); }));
    DeclareMessage("Logout", NoText([this] { Logout(); }));
    DeclareMessage("GetPayOrderArgs", NoText([this] { GetPayOrderArgs(); }));
    DeclareMessage("toastMessage", Text([this](const std::string& s) { toastMessage(s); }));
    DeclareMessage("InitSucc", NoText([this] { InitSucc(); }));
    DeclareMessage("InitFailed", NoText([this] { InitFailed(); }));
    DeclareMessage("LoginFailed", Text([this](const std::string& s) { LoginFailed(s); }));
    DeclareMessage("LogoutSucc", NoText([this] { LogoutSucc(); }));
    DeclareMessage("LogoutFailed", Text([this](const std::string& s) { LogoutFailed(s); }));
    DeclareMessage("CallLuaFunction", Text([this](const std::string& s) { CallLuaFunction(s); }));
}

JexSDKManager* JexSDKManager::Instance() {
    return JexSingleton::GetSingleTon<JexSDKManager>();
}

void JexSDKManager::OnCreate() {
    m_LuaClassName = kModule;
    // The adapter comes before the module: a script that starts the channel from its on_start finds
    // it there. Its construction touches no Java, so nothing else changes by the order.
    sdkImpl = MakeBuildSDKImpl();
    ScriptBehaviourBase::OnCreate();
}

void JexSDKManager::OnDestroy() {
    if (sdkImpl) sdkImpl->OnDestroy();
    ScriptBehaviourBase::OnDestroy();
}

void JexSDKManager::InitSDK() {
    if (sdkImpl) sdkImpl->InitSDK(sceneObject());
    CallMethod("InitSDK");
}
void JexSDKManager::ExitSDK() {
    if (sdkImpl) sdkImpl->ExitSDK();
}
void JexSDKManager::Login(LoginPlatform platform) {
    if (sdkImpl) sdkImpl->Login(platform);
}
void JexSDKManager::Logout() {
    if (sdkImpl) sdkImpl->Logout();
}
void JexSDKManager::Pay(const std::string& orderInfo, const std::string& recharge,
                        const std::string& roleInfo) {
    if (sdkImpl) sdkImpl->Pay(orderInfo, recharge, roleInfo);
}
void JexSDKManager::RoleCreate(const ChannelRoleInfo* roleInfo) {
    if (sdkImpl) sdkImpl->RoleCreate(roleInfo);
}
void JexSDKManager::RoleEnterGame(const ChannelRoleInfo* roleInfo) {
    if (sdkImpl) sdkImpl->RoleEnterGame(roleInfo);
}
void JexSDKManager::RoleUpgrade(const ChannelRoleInfo* roleInfo) {
    if (sdkImpl) sdkImpl->RoleUpgrade(roleInfo);
}
std::string JexSDKManager::GetPayOrderArgs() {
    return sdkImpl ? sdkImpl->GetPayOrderArgs() : std::string();
}
void JexSDKManager::CallCustomMethod(const std::string& method, const std::vector<std::string>& args) {
    if (sdkImpl) sdkImpl->CallCustomMethod(method, args);
}
void JexSDKManager::toastMessage(const std::string& msg) {
    UI::Dialog::Alert(msg);
}

void JexSDKManager::InitSucc() {
    CallMethod("InitSucc");
}
void JexSDKManager::InitFailed() {
    CallMethod("InitFailed");
}
void JexSDKManager::LoginSucc(const std::string& platform, const std::string& sid) {
    CallMethod("LoginSucc", platform, sid);
}
void JexSDKManager::LoginSucc(const std::string& platform, const std::string& uid, const std::string& token) {
    CallMethod("LoginSucc", platform, uid, token);
}
void JexSDKManager::LoginSucc(const std::string& platform, const std::string& channel,
                              const std::string& openid, const std::string& token) {
    CallMethod("LoginSucc", platform, openid, token, channel);
}
void JexSDKManager::LoginFailed(const std::string& msg) {
    CallMethod("LoginFailed", msg);
}
void JexSDKManager::LogoutSucc() {
    CallMethod("LogoutSucc");
}
void JexSDKManager::LogoutFailed(const std::string& msg) {
    CallMethod("LogoutFailed", msg);
}
void JexSDKManager::CallLuaFunction(const std::string& func) {
    CallMethod(func);
}
void JexSDKManager::CallLuaFunctionByParams(const std::string& func, const std::vector<std::string>& args) {
    lua_State* L = m_table.state();
    if (!L) return;
    std::vector<jexlua::LuaRef> values;
    values.reserve(args.size());
    for (const std::string& a : args) {
        jexlua::Push(L, a);
        values.push_back(jexlua::LuaRef::Pop(L));
    }
    CallMethodList(func, values);
}

}  // namespace jex
