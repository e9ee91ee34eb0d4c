#include "platform/java/JavaBridge.h"

#include <mutex>

#include "platform/engine/Engine.h"
#include "platform/engine/StaticReset.h"

namespace jexjava {

namespace {
class EmptySide : public JavaSide {
  public:
    std::shared_ptr<JavaClassImpl> FindClass(const std::string&) override { return nullptr; }
};

struct State {
    std::shared_ptr<JavaSide> side;
    int hook = 0;  // the engine's frame hook, made with the first side since the last reset
    std::mutex mutex;
    std::vector<JavaCall> calls;
};

void Reset();

State& S() {
    static State s;
    static const bool registered = engine::RegisterStaticReset(&Reset);
    (void)registered;
    return s;
}

void Reset() {
    auto& s = S();
    s.side.reset();
    s.hook = 0;  // the engine forgets its hooks in the same reset
    std::lock_guard lock(s.mutex);
    s.calls.clear();
}

std::string ArgList(const JavaArgs& args) {
    std::string out;
    for (std::size_t i = 0; i < args.size(); ++i) out += (i ? ", " : "") + JavaValueText(args[i]);
    return out;
}
}  // namespace

std::string JavaCall::Text() const {
    std::string value = args.empty() ? std::string("null") : JavaValueText(args.front());
    std::string t;
    switch (kind) {
        case Kind::FindClass:
            t = "class " + target;
            break;
        case Kind::New:
            t = "new " + target + "(" + ArgList(args) + ")";
            break;
        case Kind::CallStatic:
            t = target + "." + member + "(" + ArgList(args) + ")";
            break;
        case Kind::GetStatic:
            t = target + "." + member;
            break;
        case Kind::SetStatic:
            t = target + "." + member + " = " + value;
            break;
        case Kind::Call:
            t = target + "#" + member + "(" + ArgList(args) + ")";
            break;
        case Kind::Get:
            t = target + "#" + member;
            break;
        case Kind::Set:
            t = target + "#" + member + " = " + value;
            break;
    }
    return thrown.empty() ? t : t + " threw " + thrown;
}

void JavaBridge::Install(std::shared_ptr<JavaSide> side) {
    auto& s = S();
    s.side = std::move(side);
    if (!s.hook)
        s.hook = engine::Engine::AddHook(engine::Engine::Stage::Input, [] {
            if (S().side) S().side->OnFrame();
        });
}

JavaSide& JavaBridge::side() {
    static EmptySide empty;
    auto& s = S();
    return s.side ? *s.side : empty;
}

void JavaBridge::SendMessage(const std::string& objectName, const std::string& method,
                             const std::string& arg) {
    engine::Engine::PostPlatformMessage(objectName, method, arg);
}

std::vector<JavaCall> JavaBridge::Calls() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.calls;
}

std::vector<std::string> JavaBridge::CallTexts() {
    std::vector<std::string> out;
    for (auto& c : Calls()) out.push_back(c.Text());
    return out;
}

void JavaBridge::ClearCalls() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.calls.clear();
}

void detail::Record(JavaCall call) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.calls.push_back(std::move(call));
}

}  // namespace jexjava
