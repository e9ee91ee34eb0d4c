#pragma once
// The pieces that every channel adapter shares: its callback component on the root, the channel's
// Java object, the login failure, and reading the JSON texts of pay requests and channel messages.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/engine/SceneObject.h"
#include "platform/java/JavaObject.h"

namespace jex {

// A request or a message whose text does not hold what the channel needs. Its text never quotes the
// request or message text, which may carry a login session.
class ChannelError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The full name of a channel class ("MiGameSdk") in the build's Java package of channel classes.
std::string ChannelClassName(std::string_view simpleName);

// Adds the callback component C to root unless one of that class is there already; the one on root
// (null without a root).
template <class C>
C* AddCallbackOnce(engine::SceneObject* root) {
    if (!root) return nullptr;
    if (C* c = root->GetComponent<C>()) return c;
    return root->AddComponent<C>();
}

// The channel's Java object made by make; when that throws, "{0} Exception caught." with the error's
// text goes to the on-screen log and the engine's log (as information), and the object is empty.
jexjava::JavaObject MakeJavaObject(const std::function<jexjava::JavaObject()>& make);
// Runs steps, which make a Java object in several calls and keep each result as they go; when one
// throws, it is logged as MakeJavaObject logs it and false comes back, the object as far as it got.
bool RunJavaSteps(const std::function<void()>& steps);

// A login failure: the text as a floating alert, the waiting overlay closed, the bridge's LoginFailed.
void ReportLoginFailure(const std::string& msg);

// The exit box of an adapter that confirms the exit itself: nothing while isShowExit is set; else it
// is set and "确定要退出游戏？" shown. Closing the box clears it; OK quits the application.
void ShowExitBox(const std::shared_ptr<bool>& isShowExit);

// The JSON value of text; none when it does not parse or is null (the text counts as absent).
std::optional<nlohmann::json> ParseJsonText(const std::string& text);
// v as the object a request or message needs; ChannelError naming what when it is another value.
const nlohmann::json& RequireObject(const nlohmann::json& v, std::string_view what);
// The JSON object that a message's text must hold; ChannelError naming what for any other text, one
// that does not parse included.
nlohmann::json RequireMessageObject(const std::string& text, std::string_view what);
// The text form of the value at key of obj; ChannelError naming what when the key is missing.
std::string TextAt(const nlohmann::json& obj, const std::string& key, std::string_view what);
// text as a 32-bit signed decimal integer (a sign and surrounding blanks allowed); ChannelError
// naming what otherwise.
std::int32_t ParseInt32(std::string_view text, std::string_view what);

}  // namespace jex
