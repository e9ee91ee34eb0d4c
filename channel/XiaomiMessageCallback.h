#pragma once
// The Xiaomi channel's platform messages, on the persistent root: a login success goes to the bridge's
// LoginSucc ("xiaomi", uid, session), a login failure is reported as every channel reports it, and the
// pay answers are only shown as alerts: the scripts do not see them.
#include <string>

#include "platform/engine/Component.h"

namespace jex {

class XiaomiMessageCallback : public engine::Component {
    JEX_COMPONENT(XiaomiMessageCallback)
  public:
    static constexpr const char* kPlatform = "xiaomi";

    XiaomiMessageCallback();

    // A JSON object with "uid" and "session"; any other text throws ChannelError, naming neither
    // the text nor the session, before the bridge hears of it.
    void onLoginSuccess(const std::string& text);
    void onLoginFail(const std::string& msg);
    void onPaySuccess(const std::string& msg);
    void onPayFail(const std::string& msg);
};

}  // namespace jex
