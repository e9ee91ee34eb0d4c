#pragma once
// What the channel-aggregator plug-in's answers cause, for every channel served through it: the
// callback components (AggregatorSDKCallbackMessage, TianYiCallbackMessage, KestovaSDKCallbackMessage)
// differ only in the tag of their login success and in how a login failure is met.
//
// - init success: the bridge's Login(); init failure: its text as an alert, then the Login() all the
//   same (the plug-in retries its start with the login).
// - login success: the bridge's LoginSucc(tag, uid, token); login failure: the login failure that
//   every channel reports.
// - logout and account switch: the bridge's LogoutSucc(), so the game returns to its login.
// - pay outcomes: nothing (the channel's pay screen told the player); exit success: the app quits.
#include <string>

#include "platform/sdk/AggregatorSDKListener.h"

namespace jex {

class AggregatorCallbackBase : public jexsdk::AggregatorSDKListener {
    JEX_COMPONENT(AggregatorCallbackBase)
  public:
    void OnInitSuccess() override;
    void OnInitFailed(const std::string& msg) override;
    void OnLoginSuccess(const jexsdk::AggregatorUser& user) override;
    void OnLoginFailed(const std::string& msg) override;
    void OnLogoutSuccess() override;
    void OnSwitchAccount(const jexsdk::AggregatorUser& user) override;
    void OnExitSuccess() override;

  protected:
    // The platform tag that the login success hands to the bridge.
    virtual const char* LoginTag() const = 0;
};

}  // namespace jex
