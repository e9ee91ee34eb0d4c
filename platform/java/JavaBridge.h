#pragma once
// The engine's bridge to the phone's Java side: the side in use, the log of the calls made into it,
// and the way back, platform messages. System code calls Java through JavaClass and JavaObject
// (JavaClass.h, JavaObject.h); the side answers later with SendMessage, which the engine delivers on
// the main loop in a later frame to the components of the named object that declared the message.
//
//   jexjava::JavaClass player(jexjava::kPlayerClass);          // throws when the side has no such class
//   auto activity = player.GetStatic<jexjava::JavaObject>("currentActivity");
//   int progress = activity.Call<int>("getDownloadProgress");
//   // ... and on the Java side, later:
//   jexjava::JavaBridge::SendMessage("_Singleton_", "SpeechResult", "hello");
//
// Without an installed side no class is found, as on a device that lacks the app's Java classes.
// Tests and the player install their own side (SimpleJava.h builds one); the static reset puts the
// empty side back and clears the call log.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/java/JavaSide.h"

namespace jexjava {

// The engine's Java player class, which holds the current activity in its static field
// "currentActivity".
inline constexpr const char* kPlayerClass = "org.jex.engine.JexPlayer";

// One call into the Java side, as the call log keeps it.
struct JavaCall {
    enum class Kind { FindClass, New, CallStatic, GetStatic, SetStatic, Call, Get, Set };
    Kind kind;
    std::string target;  // the class name (of the object, for Call, Get and Set)
    std::string member;  // the method or field; empty for FindClass and New
    JavaArgs args;       // the arguments; the value for SetStatic and Set
    std::string thrown;  // what it threw (JavaException::what), or empty

    // "class C", "new C(1, "a")", "C.m()", "C.f", "C.f = 5", "C#m(true)", "C#f", "C#f = null",
    // followed by " threw <what>" when it threw. '#' marks an instance member.
    std::string Text() const;
};

class JavaBridge {
  public:
    // The side that the bridge calls from now on; null installs the empty side.
    static void Install(std::shared_ptr<JavaSide> side);
    static JavaSide& side();

    // A platform message to the top-level object objectName: delivered on the main loop in the
    // engine's next input step to every component of that object that declared method. Any thread.
    static void SendMessage(const std::string& objectName, const std::string& method, const std::string& arg);

    // Every call since the last reset or ClearCalls, in order.
    static std::vector<JavaCall> Calls();
    static std::vector<std::string> CallTexts();
    static void ClearCalls();
};

namespace detail {
// Runs op as one call into the side, logging it with what it threw.
template <class F>
auto Logged(JavaCall call, F&& op) -> decltype(op());
void Record(JavaCall call);
}  // namespace detail

template <class F>
auto detail::Logged(JavaCall call, F&& op) -> decltype(op()) {
    try {
        if constexpr (std::is_void_v<decltype(op())>) {
            op();
            Record(std::move(call));
        } else {
            auto result = op();
            Record(std::move(call));
            return result;
        }
    } catch (const std::exception& e) {
        call.thrown = e.what();
        Record(std::move(call));
        throw;
    }
}

}  // namespace jexjava
