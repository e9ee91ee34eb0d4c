/*
 * Keeps one process-wide state, reached through S(), of what the channel plug-in was asked, and
 * answers nothing by itself. A request stores its data first, then appends its name through Note.
 * Whoever plays the channel reads record() and calls the handlers on listener().
 */
#include "platform/sdk/AggregatorSDK.h"

#include "platform/engine/StaticReset.h"

namespace jexsdk {

namespace {

struct State {
    AggregatorSDK::Record record;
    engine::Ref<AggregatorSDKListener> listener;
};

State& S() {
    static State s;
    // Registered once, on the first use of the state; the reset drops the listener along with the
    // record.
    static const bool registered = engine::RegisterStaticReset([] { s = {}; });
    (void)registered;
    return s;
}

void Note(const char* call) {
    S().record.calls.emplace_back(call);
}

}  // namespace

void AggregatorSDK::SetListener(AggregatorSDKListener* listener) {
    S().listener = listener;
    Note("setListener");
}

void AggregatorSDK::Login() {
    Note("login");
}

void AggregatorSDK::Logout() {
    Note("logout");
}

void AggregatorSDK::Exit() {
    Note("exit");
}

bool AggregatorSDK::IsChannelHasExitDialog() {
    // A query, so it adds nothing to calls.
    return S().record.channelHasExitDialog;
}

void AggregatorSDK::Pay(const ChannelOrderInfo& order, const ChannelRoleInfo& role) {
    S().record.orders.push_back(order);
    // Role reports share this list, so indices differ: CreateRole(a), then Pay(o, b) pairs
    // orders[0] with roles[1].
    S().record.roles.push_back(role);
    Note("pay");
}

void AggregatorSDK::CreateRole(const ChannelRoleInfo& role) {
    S().record.roles.push_back(role);
    Note("createRole");
}

void AggregatorSDK::EnterGame(const ChannelRoleInfo& role) {
    S().record.roles.push_back(role);
    Note("enterGame");
}

void AggregatorSDK::UpdateRole(const ChannelRoleInfo& role) {
    S().record.roles.push_back(role);
    Note("updateRole");
}

AggregatorSDKListener* AggregatorSDK::listener() {
    return S().listener.get();
}

AggregatorSDK::Record& AggregatorSDK::record() {
    return S().record;
}

}  // namespace jexsdk
