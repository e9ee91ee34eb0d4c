#pragma once
// The adapter of the channel-aggregator plug-in (jexsdk::AggregatorSDK). InitSDK adds the callback
// component to the root and makes it the plug-in's listener, whose init success starts the login;
// the requests go to the plug-in's own calls. TianYiImpl is the same adapter with the TianYi
// channel's component.
#include <memory>
#include <optional>
#include <utility>

#include "channel/ChannelOrderInfo.h"
#include "channel/JexSDKImpl.h"

namespace jex {

class AggregatorSDKImpl : public JexSDKImpl {
  public:
    void InitSDK(engine::SceneObject* root) override;
    // The plug-in's login; the platform is the plug-in's concern.
    void Login(LoginPlatform platform) override;
    void Logout() override;
    // The plug-in's exit when its channel shows an exit dialog of its own; else the exit box.
    void ExitSDK() override;
    // The plug-in's pay with the order (order record's "order_id", goods record's "ID", "name",
    // "content" and "rmb") and the role (role record's "roleID", "level", "name", "party", "server",
    // "serverName", "viplevel"). A text that is no JSON (or null) does nothing; another JSON value, a
    // missing key or an "rmb" that is no 32-bit whole number throws ChannelError before anything is
    // sent.
    void Pay(const std::string& orderInfo, const std::string& recharge, const std::string& roleInfo) override;
    // The plug-in's role reports with the record as the scripts filled it (an empty one for none).
    void RoleCreate(const ChannelRoleInfo* roleInfo) override;
    void RoleEnterGame(const ChannelRoleInfo* roleInfo) override;
    void RoleUpgrade(const ChannelRoleInfo* roleInfo) override;
    std::string GetPayOrderArgs() override { return ""; }
    void CallCustomMethod(const std::string&, const std::vector<std::string>&) override {}
    void OnDestroy() override {}

    // The exit box is on screen.
    bool isShowExit() const { return *isShowExit_; }

    // The plug-in's order and role records for a pay request, as Pay builds them; none when a text
    // is absent, ChannelError as Pay.
    static std::optional<std::pair<ChannelOrderInfo, ChannelRoleInfo>> PayRecords(
        const std::string& orderInfo, const std::string& recharge, const std::string& roleInfo);

  protected:
    // Adds the channel's callback component to root once; the plug-in's listener.
    virtual engine::Component* AddCallback(engine::SceneObject* root);

  private:
    std::shared_ptr<bool> isShowExit_ = std::make_shared<bool>(false);
};

}  // namespace jex
