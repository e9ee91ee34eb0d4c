/*
 * Connects the engine to YSDKImpl: platform messages and the frame step arrive here and go on
 * through ysdkImpl. The pointer is borrowed. YSDKImpl::InitSDK sets it, and whichever side goes
 * first clears it, the adapter in its destructor or this component in OnDestroy, so it is tested
 * before each use.
 */
#include "channel/YSDKCallbackMessage.h"

#include <functional>

#include "channel/YSDKImpl.h"
#include "platform/engine/Time.h"

namespace jex {

JEX_DEFINE_COMPONENT(YSDKCallbackMessage, engine::Component, "YSDKCallbackMessage", nullptr)

YSDKCallbackMessage::YSDKCallbackMessage() {
    using Text = std::function<void(const std::string&)>;
    DeclareMessage("onLoginSuccess", Text([this](const std::string& s) { onLoginSuccess(s); }));
    DeclareMessage("onLoginFail", Text([this](const std::string& s) { onLoginFail(s); }));
    DeclareMessage("onWakeup", Text([this](const std::string& s) { onWakeup(s); }));
    DeclareMessage("payNeedLogin", Text([this](const std::string& s) { payNeedLogin(s); }));
}

void YSDKCallbackMessage::onLoginSuccess(const std::string& text) {
    if (ysdkImpl) ysdkImpl->OnLoginSuccess(text);
}

// The text is dropped, as the adapter treats every login failure alike.
void YSDKCallbackMessage::onLoginFail(const std::string&) {
    if (ysdkImpl) ysdkImpl->OnLoginFail();
}

void YSDKCallbackMessage::onWakeup(const std::string& text) {
    if (ysdkImpl) ysdkImpl->OnWakeup(text);
}

void YSDKCallbackMessage::payNeedLogin(const std::string&) {
    if (ysdkImpl) ysdkImpl->OnPayNeedLogin();
}

void YSDKCallbackMessage::OnFrame() {
    // The adapter's timers add up this value, so its delays and time-outs advance only while
    // frames run.
    if (ysdkImpl) ysdkImpl->Update(static_cast<float>(engine::Time::deltaTime()));
}

void YSDKCallbackMessage::OnDestroy() {
    ysdkImpl = nullptr;
}

}  // namespace jex
