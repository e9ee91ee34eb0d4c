#pragma once
// The direct pay manager: the script-backed component on the persistent root (module
// "game.pay.LuaPayManager") through which the scripts pay with Alipay, WeChat Pay or the App Store,
// over the build's pay adapter. The Java side answers with the platform messages below, which reach
// the script under the same names; judging a payment is the business of the scripts and the server.
//
//   PaySDKManager::Instance()->PayWeChat(orderJson);   // Java "payWeChat", then the script's "SetOrderID"
//
// The Alipay and WeChat answers (and "SetOrderID") call the script function straight, so that its
// error goes back to whoever delivered the answer; the App Store answers go through CallMethod,
// which logs such an error as a warning.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "channel/PayImpl.h"
#include "script/ScriptBehaviourBase.h"

namespace jex {

class PaySDKManager : public ScriptBehaviourBase {
    JEX_COMPONENT(PaySDKManager)
  public:
    static constexpr const char* kModule = "game.pay.LuaPayManager";

    PaySDKManager();

    // The manager on the root, added when missing; null once the root has been destroyed.
    static PaySDKManager* Instance();

    // Requests of the scripts; each does nothing without an adapter.
    void InitSDK(const std::string& wxAppID);
    void PayAli(const std::string& orderInfo);
    // orderInfo is the server's JSON order: no JSON logs "调起微信支付失败：" and the text on screen;
    // another value than an object, or a missing key, throws ChannelError before anything is sent.
    void PayWeChat(const std::string& orderInfo);
    // The script's "SetiOSOrderAndProduct" with the order's "order_id" and "product_id", then the
    // adapter's PayiOS. No JSON does nothing; another value or a missing key throws ChannelError.
    void PayiOS(const std::string& orderInfo);

    // Answers of the Java side (platform messages, and callable by scripts).
    void AliPayCallback(const std::optional<std::string>& data);  // nothing for null
    void AliPayFailCallback(const std::string& msg);
    void WeChatPayCallback(const std::string& data);
    void WeChatPayFailCallback(const std::string& msg);
    void iOSPayCallback(const std::string& receipt);
    void iOSPayFailCallback(const std::string& msg);

    // The build's adapter (paySDKUtils); null until the manager's creation is over.
    PayImpl* GetPayImpl() const { return paySDKUtils.get(); }

  protected:
    void OnCreate() override;

    // The script function of that name with the table and arg, unguarded: its error is thrown back
    // (jexlua::LuaException). Nothing without a script table or such a function.
    void CallDirect(std::string_view name, const std::string& arg);

    std::unique_ptr<PayImpl> paySDKUtils;
};

}  // namespace jex
