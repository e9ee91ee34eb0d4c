#pragma once
// The system's common log call: the last lines, shown as a text overlay for ten seconds (of game time)
// after the newest one.
#include <fmt/format.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace jex {

class JexDebug : public engine::Component {
    JEX_COMPONENT(JexDebug)
  public:
    static constexpr std::size_t kMaxLines = 20;
    static constexpr float kShowSeconds = 10.0f;
    static constexpr float kLineWidth = 640.0f;
    static constexpr float kLineHeight = 20.0f;

    // The text forms of objs joined with ", ".
    template <class... Args>
    static void Log(const Args&... objs) {
        std::vector<std::string> parts;
        parts.reserve(sizeof...(objs));
        (parts.push_back(TextOf(objs)), ...);
        LogParts(parts);
    }
    static void LogParts(const std::vector<std::string>& parts);
    static void LogString(const std::string& text);
    static void Clear();
    static void CreateInstance();

    static const std::deque<std::string>& mLines() { return sLines; }
    static float mTimer() { return sTimer; }
    static engine::Ref<JexDebug> mInstance() { return sInstance; }

    // Called with every new line, so a headless player can echo the on-screen log.
    using LineListener = std::function<void(const std::string&)>;
    static void SetLineListener(LineListener listener);

    // Text forms of the arguments of Log.
    static std::string TextOf(const std::string& s) { return s; }
    static std::string TextOf(std::string_view s) { return std::string(s); }
    static std::string TextOf(const char* s) { return s ? s : "null"; }
    static std::string TextOf(std::nullptr_t) { return "null"; }
    static std::string TextOf(bool b) { return b ? "True" : "False"; }
    static std::string TextOf(const engine::Object* o) { return o && o->alive() ? o->name() : "null"; }
    template <class T>
    requires std::is_arithmetic_v<T>
    static std::string TextOf(T v) { return fmt::format("{}", v); }

  protected:
    void OnFrame() override;
    void OnOverlay() override;
    void OnDestroy() override;

  private:
    static inline std::deque<std::string> sLines;
    static inline engine::Ref<JexDebug> sInstance;
    static inline float sTimer = -1.0f;
    static inline LineListener sListener;
    friend struct JexDebugReset;
};

}  // namespace jex
