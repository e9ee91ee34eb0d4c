#pragma once
// The channel-aggregator plug-in's facade as far as the system calls it: a stand-in that records what
// it is asked, keeps the listener it is given and answers through it when a test (or the simulated
// phone) makes the channel answer. Nothing leaves the process.
//
//   AggregatorSDK::SetListener(callback);                  // a component of the root object
//   AggregatorSDK::Login();
//   AggregatorSDK::Pay(order, role);
//   AggregatorSDK::listener()->OnLoginSuccess(user);       // the channel's answer
//   AggregatorSDK::record().calls                          // {"setListener", "login", "pay"}
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/sdk/AggregatorSDKListener.h"
#include "platform/sdk/ChannelOrderInfo.h"
#include "platform/sdk/ChannelRoleInfo.h"

namespace jexsdk {

class AggregatorSDK {
  public:
    struct Record {
        std::vector<std::string> calls;        // the calls' names, in order
        std::vector<ChannelOrderInfo> orders;  // each pay's order
        std::vector<ChannelRoleInfo> roles;    // each pay's and each role report's role, in order
        bool channelHasExitDialog = false;     // what IsChannelHasExitDialog answers
    };

    static void SetListener(AggregatorSDKListener* listener);
    static void Login();
    static void Logout();
    static void Exit();
    // Whether the channel shows an exit dialog of its own (then the game calls Exit for it).
    static bool IsChannelHasExitDialog();
    static void Pay(const ChannelOrderInfo& order, const ChannelRoleInfo& role);
    static void CreateRole(const ChannelRoleInfo& role);
    static void EnterGame(const ChannelRoleInfo& role);
    static void UpdateRole(const ChannelRoleInfo& role);

    // The listener last set; null when none is set or it was destroyed.
    static AggregatorSDKListener* listener();
    // What the plug-in was asked since the process started (or the last static reset).
    static Record& record();
};

}  // namespace jexsdk
