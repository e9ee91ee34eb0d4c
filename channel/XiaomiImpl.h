#pragma once
// The Xiaomi channel's adapter. InitSDK adds XiaomiMessageCallback to the root, makes the channel's
// Java object (MiGameSdk, by its constructor) and starts the login at once; the channel answers with
// platform messages. Pay hands the order id and the amount to the channel's own pay screen, whose
// outcome comes back as a message too: nothing here decides that a payment succeeded.
#include "channel/JexSDKImpl.h"
#include "platform/java/JavaObject.h"

namespace jex {

class XiaomiImpl : public JexSDKImpl {
  public:
    static constexpr const char* kJavaClass = "MiGameSdk";  // in the build's channel package

    void InitSDK(engine::SceneObject* root) override;
    // Java "login" (); the platform is not the channel's concern.
    void Login(LoginPlatform platform) override;
    void Logout() override {}
    // Java "exit" (): the channel's own exit flow.
    void ExitSDK() override;
    // Java "pay" (the order's "order_id", the goods' "rmb" as an int). An order or goods text that
    // is no JSON (or null) does nothing; another JSON value, a missing key or an "rmb" that is no
    // 32-bit whole number throws ChannelError before anything is sent.
    void Pay(const std::string& orderInfo, const std::string& recharge, const std::string& roleInfo) override;
    void RoleCreate(const ChannelRoleInfo*) override {}
    void RoleEnterGame(const ChannelRoleInfo*) override {}
    void RoleUpgrade(const ChannelRoleInfo*) override {}
    std::string GetPayOrderArgs() override { return ""; }
    void CallCustomMethod(const std::string&, const std::vector<std::string>&) override {}
    void OnDestroy() override {}

    // The channel's Java object; null before InitSDK or after a failed creation.
    const jexjava::JavaObject& gameSDK() const { return gameSDK_; }

  private:
    jexjava::JavaObject gameSDK_;
};

}  // namespace jex
