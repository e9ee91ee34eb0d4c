#pragma once
// The channel-aggregator plug-in's listener: a component that the plug-in calls when its channel
// answers. The plug-in turns its channel's messages into these handler calls; a game derives from it
// and overrides what it needs (every handler does nothing here).
#include <string>

#include "platform/engine/Component.h"

namespace jexsdk {

// The user that a login or an account switch brings.
struct AggregatorUser {
    std::string uid;
    std::string userName;
    std::string token;
};

// The outcome of a payment as the plug-in reports it.
struct AggregatorPayResult {
    std::string orderId;
    std::string cpOrderId;
    std::string extraParam;
};

class AggregatorSDKListener : public engine::Component {
    JEX_COMPONENT(AggregatorSDKListener)
  public:
    virtual void OnInitSuccess() {}
    virtual void OnInitFailed(const std::string& /*msg*/) {}
    virtual void OnLoginSuccess(const AggregatorUser& /*user*/) {}
    virtual void OnLoginFailed(const std::string& /*msg*/) {}
    virtual void OnLogoutSuccess() {}
    virtual void OnSwitchAccount(const AggregatorUser& /*user*/) {}
    virtual void OnPaySuccess(const AggregatorPayResult& /*result*/) {}
    virtual void OnPayFailed(const AggregatorPayResult& /*result*/) {}
    virtual void OnPayCancel(const AggregatorPayResult& /*result*/) {}
    virtual void OnExitSuccess() {}
};

}  // namespace jexsdk
