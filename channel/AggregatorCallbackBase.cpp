#include "channel/AggregatorCallbackBase.h"

#include "channel/ChannelConventions.h"
#include "channel/JexSDKManager.h"
#include "platform/engine/Application.h"
#include "ui/Dialog.h"

namespace jex {

JEX_DEFINE_COMPONENT(AggregatorCallbackBase, jexsdk::AggregatorSDKListener, "AggregatorCallbackBase", nullptr)

namespace {

void BridgeLogin() {
    if (JexSDKManager* bridge = JexSDKManager::Instance()) bridge->Login();
}

void BridgeLogoutSucc() {
    if (JexSDKManager* bridge = JexSDKManager::Instance()) bridge->LogoutSucc();
}

}  // namespace

void AggregatorCallbackBase::OnInitSuccess() {
    BridgeLogin();
}

void AggregatorCallbackBase::OnInitFailed(const std::string& msg) {
    UI::Dialog::Alert(msg);
    BridgeLogin();
}

void AggregatorCallbackBase::OnLoginSuccess(const jexsdk::AggregatorUser& user) {
    if (JexSDKManager* bridge = JexSDKManager::Instance())
        bridge->LoginSucc(LoginTag(), user.uid, user.token);
}

void AggregatorCallbackBase::OnLoginFailed(const std::string& msg) {
    ReportLoginFailure(msg);
}

void AggregatorCallbackBase::OnLogoutSuccess() {
    BridgeLogoutSucc();
}

void AggregatorCallbackBase::OnSwitchAccount(const jexsdk::AggregatorUser&) {
    BridgeLogoutSucc();
}

void AggregatorCallbackBase::OnExitSuccess() {
    engine::Application::Quit();
}

}  // namespace jex
