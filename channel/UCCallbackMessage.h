#pragma once
// The UC channel plug-in's platform messages, on the persistent root. Init, login and logout
// outcomes reach the scripts through the bridge; a login failure reaches them without the alert and
// with the waiting overlay left as it is (the plug-in shows its own). An exit success quits; the
// order, pay-page and execute answers reach neither the scripts nor the player.
#include <string>

#include "platform/engine/Component.h"

namespace jex {

class UCCallbackMessage : public engine::Component {
    JEX_COMPONENT(UCCallbackMessage)
  public:
    static constexpr const char* kPlatform = "aligames";

    UCCallbackMessage();

    void onInitSucc();
    void onInitFailed(const std::string& msg);
    // The text is the session id, handed on unchanged.
    void onLoginSucc(const std::string& sid);
    void onLoginFailed(const std::string& msg);
    void onLogoutSucc();
    void onLogoutFailed(const std::string& msg);
    void onExitSucc();
    void onExitCanceled(const std::string&) {}
    void onCreateOrderSucc(const std::string&) {}
    void onPayUserExit(const std::string&) {}
    void onExecuteSucc(const std::string&) {}
    void onExecuteFailed(const std::string&) {}
    void onShowPageResult(const std::string&) {}
};

}  // namespace jex
