/*
 * Receives the Xiaomi channel's messages, each tied to a method by the constructor. A login
 * outcome goes on to the bridge or to the shared failure report, while a payment outcome ends as
 * an alert.
 */
#include "channel/XiaomiMessageCallback.h"

#include <functional>

#include "channel/ChannelConventions.h"
#include "channel/JexSDKManager.h"
#include "ui/Dialog.h"

namespace jex {

JEX_DEFINE_COMPONENT(XiaomiMessageCallback, engine::Component, "XiaomiMessageCallback", nullptr)

XiaomiMessageCallback::XiaomiMessageCallback() {
    using Text = std::function<void(const std::string&)>;
    DeclareMessage("onLoginSuccess", Text([this](const std::string& s) { onLoginSuccess(s); }));
    DeclareMessage("onLoginFail", Text([this](const std::string& s) { onLoginFail(s); }));
    DeclareMessage("onPaySuccess", Text([this](const std::string& s) { onPaySuccess(s); }));
    DeclareMessage("onPayFail", Text([this](const std::string& s) { onPayFail(s); }));
}

void XiaomiMessageCallback::onLoginSuccess(const std::string& text) {
    constexpr const char* kWhat = "onLoginSuccess's text";
    // kWhat names the message in an error, so the error needs no part of the text, which holds the
    // session.
    const nlohmann::json login = RequireMessageObject(text, kWhat);
    // Both values are read before the bridge is looked up. A text with uid "7" and session "s"
    // becomes LoginSucc("xiaomi", "7", "s").
    std::string uid = TextAt(login, "uid", kWhat);
    std::string session = TextAt(login, "session", kWhat);
    if (JexSDKManager* bridge = JexSDKManager::Instance()) bridge->LoginSucc(kPlatform, uid, session);
}

void XiaomiMessageCallback::onLoginFail(const std::string& msg) {
    ReportLoginFailure(msg);
}

// Shows the channel's text unchanged; no order is marked as paid here.
void XiaomiMessageCallback::onPaySuccess(const std::string& msg) {
    UI::Dialog::Alert(msg);
}

void XiaomiMessageCallback::onPayFail(const std::string& msg) {
    UI::Dialog::Alert(msg);
}

}  // namespace jex
