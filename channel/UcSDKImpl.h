#pragma once
// The adapter of the UC channel plug-in (jexsdk::UCGameSdk). InitSDK adds UCCallbackMessage to the
// root and starts the plug-in with the game's parameters; the plug-in answers with platform messages.
// Pay hands the server's signed order to the plug-in's pay screen as it is.
#include "channel/JexSDKImpl.h"

namespace jex {

class UcSDKImpl : public JexSDKImpl {
  public:
    void InitSDK(engine::SceneObject* root) override;
    void Login(LoginPlatform platform) override;
    void Logout() override;
    // The plug-in's exit: the channel's own exit flow.
    void ExitSDK() override;
    // The plug-in's pay with the order record's "accountId", "cpOrderId", "amount", "notifyUrl",
    // "signType" and "sign", in this order. An order text that is no JSON (or null) does nothing;
    // another JSON value or a missing key throws ChannelError before anything is sent.
    void Pay(const std::string& orderInfo, const std::string& recharge, const std::string& roleInfo) override;
    void RoleCreate(const ChannelRoleInfo*) override {}
    void RoleEnterGame(const ChannelRoleInfo*) override {}
    void RoleUpgrade(const ChannelRoleInfo*) override {}
    std::string GetPayOrderArgs() override { return ""; }
    void CallCustomMethod(const std::string&, const std::vector<std::string>&) override {}
    void OnDestroy() override {}
};

}  // namespace jex
