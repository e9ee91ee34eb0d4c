#pragma once
// The adapter for runs without a phone's Java side: every request does nothing, GetPayOrderArgs gives
// "", and it adds no component and makes no Java object. No channel build makes it.
#include "channel/JexSDKImpl.h"

namespace jex {

class EditorSDKImpl : public JexSDKImpl {
  public:
    void InitSDK(engine::SceneObject*) override {}
    void ExitSDK() override {}
    void Login(LoginPlatform) override {}
    void Logout() override {}
    void Pay(const std::string&, const std::string&, const std::string&) override {}
    void RoleCreate(const ChannelRoleInfo*) override {}
    void RoleEnterGame(const ChannelRoleInfo*) override {}
    void RoleUpgrade(const ChannelRoleInfo*) override {}
    std::string GetPayOrderArgs() override { return ""; }
    void CallCustomMethod(const std::string&, const std::vector<std::string>&) override {}
    void OnDestroy() override {}
};

}  // namespace jex
