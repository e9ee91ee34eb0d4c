/*
 * Translates the UC plug-in's platform messages into calls on JexSDKManager. The constructor ties
 * each message name to a method; the init, login and logout methods look the bridge up at each
 * message and do nothing when Instance returns null. The exit success goes to the application
 * instead.
 */
#include "channel/UCCallbackMessage.h"

#include <functional>

#include "channel/JexSDKManager.h"
#include "platform/engine/Application.h"

namespace jex {

JEX_DEFINE_COMPONENT(UCCallbackMessage, engine::Component, "UCCallbackMessage", nullptr)

UCCallbackMessage::UCCallbackMessage() {
    using NoText = std::function<void()>;
    using Text = std::function<void(const std::string&)>;
    // The function type is part of the declaration: the init, logout and exit successes carry no
    // text, the other messages carry one. The names must match what the plug-in sends.
    DeclareMessage("onInitSucc", NoText([this] { onInitSucc(); }));
    DeclareMessage("onInitFailed", Text([this](const std::string& s) { onInitFailed(s); }));
    DeclareMessage("onLoginSucc", Text([this](const std::string& s) { onLoginSucc(s); }));
    DeclareMessage("onLoginFailed", Text([this](const std::string& s) { onLoginFailed(s); }));
    DeclareMessage("onLogoutSucc", NoText([this] { onLogoutSucc(); }));
    DeclareMessage("onLogoutFailed", Text([this](const std::string& s) { onLogoutFailed(s); }));
    DeclareMessage("onExitSucc", NoText([this] { onExitSucc(); }));
    DeclareMessage("onExitCanceled", Text([this](const std::string& s) { onExitCanceled(s); }));
    // This handler and the four after it have empty bodies in the class, like onExitCanceled;
    // declaring them still gives those messages a receiver.
    DeclareMessage("onCreateOrderSucc", Text([this](const std::string& s) { onCreateOrderSucc(s); }));
    DeclareMessage("onPayUserExit", Text([this](const std::string& s) { onPayUserExit(s); }));
    DeclareMessage("onExecuteSucc", Text([this](const std::string& s) { onExecuteSucc(s); }));
    DeclareMessage("onExecuteFailed", Text([this](const std::string& s) { onExecuteFailed(s); }));
    DeclareMessage("onShowPageResult", Text([this](const std::string& s) { onShowPageResult(s); }));
}

void UCCallbackMessage::onInitSucc() {
    if (JexSDKManager* bridge = JexSDKManager::Instance()) bridge->InitSucc();
}
void UCCallbackMessage::onInitFailed(const std::string&) {
    if (JexSDKManager* bridge = JexSDKManager::Instance()) bridge->InitFailed();
}
// The tag "aligames" comes first and the session id is the only value after it; this channel's
// message brings no user id.
void UCCallbackMessage::onLoginSucc(const std::string& sid) {
    if (JexSDKManager* bridge = JexSDKManager::Instance()) bridge->LoginSucc(kPlatform, sid);
}
// Calls the bridge directly, where the Xiaomi callback goes through ReportLoginFailure.
void UCCallbackMessage::onLoginFailed(const std::string& msg) {
    if (JexSDKManager* bridge = JexSDKManager::Instance()) bridge->LoginFailed(msg);
}
void UCCallbackMessage::onLogoutSucc() {
    if (JexSDKManager* bridge = JexSDKManager::Instance()) bridge->LogoutSucc();
}
void UCCallbackMessage::onLogoutFailed(const std::string& msg) {
    if (JexSDKManager* bridge = JexSDKManager::Instance()) bridge->LogoutFailed(msg);
}
// UcSDKImpl::ExitSDK only opens the plug-in's exit flow; the application ends when this answer
// comes.
void UCCallbackMessage::onExitSucc() {
    engine::Application::Quit();
}

}  // namespace jex
