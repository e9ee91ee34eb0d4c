#pragma once
// The Tencent channel's component on the persistent root: it steps its adapter's login state machine
// once a frame and hands it the channel's platform messages. Until the adapter links it, and after
// it is destroyed, it does nothing.
#include <string>

#include "platform/engine/Component.h"

namespace jex {

class YSDKImpl;

class YSDKCallbackMessage : public engine::Component {
    JEX_COMPONENT(YSDKCallbackMessage)
  public:
    YSDKCallbackMessage();

    // The adapter it serves, or none.
    YSDKImpl* ysdkImpl = nullptr;

    void onLoginSuccess(const std::string& text);
    void onLoginFail(const std::string& text);
    void onWakeup(const std::string& text);
    void payNeedLogin(const std::string& text);

  protected:
    void OnFrame() override;
    void OnDestroy() override;
};

}  // namespace jex
