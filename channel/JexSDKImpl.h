#pragma once
// A channel adapter: what the channel bridge (JexSDKManager) forwards the scripts' requests to. Each
// channel has its own, made by the bridge at its creation; which one is fixed when the system is built.
//
// What every adapter does alike (ChannelConventions.h has the shared pieces):
// - InitSDK adds the adapter's callback component to the root once; that component's methods are the
//   channel's platform messages (one string, or none).
// - The channel's Java object is made with a constructor or a static "instance"; a failure is logged
//   as "{0} Exception caught." and leaves it empty, and every call on an empty one is skipped.
// - A login failure shows its text as an alert, closes the waiting overlay and tells the bridge.
// - Pay and message texts are JSON: a text that does not parse, or is null, counts as absent (the
//   operation does nothing); another value where an object is expected, or a missing key, is an
//   error before anything is sent.
#include <string>
#include <vector>

#include "channel/ChannelRoleInfo.h"
#include "channel/LoginPlatform.h"
#include "platform/engine/SceneObject.h"

namespace jex {

class JexSDKImpl {
  public:
    virtual ~JexSDKImpl() = default;

    // root is the bridge's own scene object, the persistent root.
    virtual void InitSDK(engine::SceneObject* root) = 0;
    virtual void ExitSDK() = 0;
    virtual void Login(LoginPlatform platform) = 0;
    virtual void Logout() = 0;
    // Three JSON texts made by the scripts: the server's order record, the goods record and the role
    // record; each adapter reads its own keys.
    virtual void Pay(const std::string& orderInfo, const std::string& recharge,
                     const std::string& roleInfo) = 0;
    // roleInfo is null when the script gave none.
    virtual void RoleCreate(const ChannelRoleInfo* roleInfo) = 0;
    virtual void RoleEnterGame(const ChannelRoleInfo* roleInfo) = 0;
    virtual void RoleUpgrade(const ChannelRoleInfo* roleInfo) = 0;
    virtual std::string GetPayOrderArgs() = 0;
    // args holds the text form of each value the script passed.
    virtual void CallCustomMethod(const std::string& method, const std::vector<std::string>& args) = 0;
    virtual void OnDestroy() = 0;
};

}  // namespace jex
