#include "channel/PaySDKManager.h"

#include <functional>

#include "channel/AndroidPayImpl.h"
#include "channel/ChannelConventions.h"
#include "foundation/JexDebug.h"
#include "platform/lua/LuaCall.h"
#include "script/JexSingleton.h"

namespace jex {

JEX_DEFINE_COMPONENT(PaySDKManager, ScriptBehaviourBase, "PaySDKManager", nullptr)

PaySDKManager::PaySDKManager() {
    using Text = std::function<void(const std::string&)>;
    DeclareMessage("AliPayCallback", Text([this](const std::string& s) { AliPayCallback(s); }));
    DeclareMessage("AliPayFailCallback", Text([this](const std::string& s) { AliPayFailCallback(s); }));
    DeclareMessage("WeChatPayCallback", Text([this](const std::string& s) { WeChatPayCallback(s); }));
    DeclareMessage("WeChatPayFailCallback", Text([this](const std::string& s) { WeChatPayFailCallback(s); }));
    DeclareMessage("iOSPayCallback", Text([this](const std::string& s) { iOSPayCallback(s); }));
    DeclareMessage("iOSPayFailCallback", Text([this](const std::string& s) { iOSPayFailCallback(s); }));
}

PaySDKManager* PaySDKManager::Instance() {
    return JexSingleton::GetSingleTon<PaySDKManager>();
}

void PaySDKManager::OnCreate() {
    m_LuaClassName = kModule;
    ScriptBehaviourBase::OnCreate();
    // Only after the script's start: a request it makes from there finds no adapter yet.
    paySDKUtils = std::make_unique<AndroidPayImpl>();
}

void PaySDKManager::InitSDK(const std::string& wxAppID) {
    if (paySDKUtils) paySDKUtils->InitSDK(wxAppID);
}

void PaySDKManager::PayAli(const std::string& orderInfo) {
    if (paySDKUtils) paySDKUtils->PayAli(orderInfo);
}

void PaySDKManager::PayWeChat(const std::string& orderInfo) {
    if (!paySDKUtils) return;
    auto parsed = ParseJsonText(orderInfo);
    if (!parsed) {
        JexDebug::Log("调起微信支付失败：" + orderInfo);
        return;
    }
    constexpr std::string_view what = "the WeChat Pay order";
    const nlohmann::json& order = RequireObject(*parsed, what);
    // Every key is read before anything is sent.
    std::string gameOrderId = TextAt(order, "game_order_id", what);
    std::string appid = TextAt(order, "appid", what);
    std::string partnerid = TextAt(order, "partnerid", what);
    std::string prepayid = TextAt(order, "prepayid", what);
    std::string noncestr = TextAt(order, "noncestr", what);
    std::string timestamp = TextAt(order, "timestamp", what);
    std::string packageValue = TextAt(order, "package", what);
    std::string sign = TextAt(order, "sign", what);
    paySDKUtils->PayWeChat(appid, partnerid, prepayid, noncestr, timestamp, packageValue, sign);
    CallDirect("SetOrderID", gameOrderId);
}

void PaySDKManager::PayiOS(const std::string& orderInfo) {
    if (!paySDKUtils) return;
    auto parsed = ParseJsonText(orderInfo);
    if (!parsed) return;
    constexpr std::string_view what = "the App Store order";
    const nlohmann::json& order = RequireObject(*parsed, what);
    std::string orderId = TextAt(order, "order_id", what);
    std::string productId = TextAt(order, "product_id", what);
    CallMethod("SetiOSOrderAndProduct", orderId, productId);
    paySDKUtils->PayiOS(productId);
}

void PaySDKManager::AliPayCallback(const std::optional<std::string>& data) {
    if (data) CallDirect("AliPayCallback", *data);
}
void PaySDKManager::AliPayFailCallback(const std::string& msg) {
    CallDirect("AliPayFailCallback", msg);
}
void PaySDKManager::WeChatPayCallback(const std::string& data) {
    CallDirect("WeChatPayCallback", data);
}
void PaySDKManager::WeChatPayFailCallback(const std::string& msg) {
    CallDirect("WeChatPayFailCallback", msg);
}
void PaySDKManager::iOSPayCallback(const std::string& receipt) {
    CallMethod("iOSPayCallback", receipt);
}
void PaySDKManager::iOSPayFailCallback(const std::string& msg) {
    CallMethod("iOSPayFailCallback", msg);
}

void PaySDKManager::CallDirect(std::string_view name, const std::string& arg) {
    if (m_table.isNull()) return;
    jexlua::LuaRef fn = FindFunction(name);
    if (fn.isNull()) return;
    jexlua::CallResult r = fn.TryCall(m_table, arg);
    if (r.status == jexlua::CallResult::Status::Failed) throw jexlua::LuaException(r.error.message);
}

}  // namespace jex
