/*
 * Binds the file logger to Lua and supplies it with script caller and stack texts. Each logging
 * binding records the calling Lua state in a thread-local for the length of the call. The logger
 * then calls back into the providers here, which inspect that state's call stack. Level flags
 * cross the boundary as plain integers.
 */
#include <optional>

#include "foundation/FoundationBindings.h"
#include "foundation/LoggerHelper.h"
#include "platform/lua/Binding.h"

namespace jex {

using JexLib::Log::LoggerHelper;
using JexLib::Log::LogLevel;

namespace {
// The script that is calling the logger right now, for the caller and stack texts.
thread_local lua_State* t_caller = nullptr;

// Restores the previous state on leaving, also when an exception passes through, so nested logging
// calls on one thread each see their own script.
struct CallerScope {
    explicit CallerScope(lua_State* L) : prev(t_caller) { t_caller = L; }
    ~CallerScope() { t_caller = prev; }
    lua_State* prev;
};

std::optional<LoggerHelper::Caller> ScriptCaller() {
    lua_Debug ar;
    // Level 0 is the running C function, so level 1 is the function that called it. The call fails
    // when the stack is not that deep.
    if (!t_caller || !lua_getstack(t_caller, 1, &ar) || !lua_getinfo(t_caller, "Sn", &ar))
        return std::nullopt;
    std::string src = ar.short_src;
    // "shop.lua" becomes "shop"; a name that is just ".lua" stays whole because of the length
    // test.
    if (src.size() > 4 && src.compare(src.size() - 4, 4, ".lua") == 0) src.resize(src.size() - 4);
    // Lua may find no name for a function, for instance one called from C++.
    return LoggerHelper::Caller{src, ar.name ? ar.name : "?"};
}

std::string ScriptStack() {
    if (!t_caller) return {};
    // Starting at level 1 leaves the logging binding itself out of the trace. The result is pushed
    // on the script's stack, so it is copied and then popped to keep the stack balanced.
    luaL_traceback(t_caller, t_caller, nullptr, 1);
    std::string tb = lua_tostring(t_caller, -1);
    lua_pop(t_caller, 1);
    // One frame a line, each ended by a newline, without the heading.
    std::string out;
    // Starting at the first newline skips the heading; pos stays on the newline before the line
    // being read.
    std::size_t pos = tb.find('\n');
    while (pos != std::string::npos) {
        std::size_t next = tb.find('\n', pos + 1);
        // The last line has no newline after it, so it runs to the end of the text.
        std::string line = tb.substr(pos + 1, next == std::string::npos ? std::string::npos : next - pos - 1);
        while (!line.empty() && line.front() == '\t') line.erase(0, 1);
        if (!line.empty()) out += line + "\n";
        pos = next;
    }
    return out;
}

// A missing or nil message is logged as empty text.
std::string MessageOf(const jexlua::VarArgs& a) {
    if (a.size() == 0 || a.type(0) == LUA_TNIL) return {};
    return a.ToString(0);
}
// Nil counts as not given, so a script gets the default stack setting either way.
bool ShowStackOf(const jexlua::VarArgs& a) {
    return a.size() > 1 && a.type(1) != LUA_TNIL ? a.Get<bool>(1) : LoggerHelper::SHOW_STACK;
}

// One wrapper serves the five levels that share this signature. The scope must outlive the call to
// F, since the providers read t_caller during it.
template <void (*F)(const std::string&, bool)>
void Levelled(lua_State* L, jexlua::VarArgs a) {
    CallerScope scope(L);
    F(MessageOf(a), ShowStackOf(a));
}

void Except(lua_State* L, jexlua::VarArgs a) {
    CallerScope scope(L);
    std::exception_ptr ex;
    // Scripts pass a value, not a C++ exception, so its text is wrapped in one. With nothing or
    // nil given, ex stays null and LoggerHelper::Except throws.
    if (a.size() > 0 && a.type(0) != LUA_TNIL)
        ex = std::make_exception_ptr(std::runtime_error(a.ToString(0)));
    std::optional<std::string> message;
    if (a.size() > 1 && a.type(1) != LUA_TNIL) message = a.ToString(1);
    LoggerHelper::Except(ex, message);
}

// The flags add up: INFO and ERROR together read as 2 + 8 = 10.
int GetLevels() {
    return static_cast<int>(LoggerHelper::CurrentLogLevels);
}
void SetLevels(int v) {
    LoggerHelper::CurrentLogLevels = static_cast<LogLevel>(v);
}
std::optional<std::string> GetFilter() {
    return LoggerHelper::DebugFilterStr;
}
void SetFilter(std::optional<std::string> v) {
    LoggerHelper::DebugFilterStr = std::move(v);
}
struct LogLevelTag {};
}  // namespace

void RegisterLoggerHelper(lua_State* L) {
    // Set with every new state: a reset of the logger's statics forgets them.
    LoggerHelper::SetCallerProvider(&ScriptCaller);
    LoggerHelper::SetStackProvider(&ScriptStack);
    jexlua::Class<LoggerHelper>(L, "JexLib.Log.LoggerHelper")
        .StaticProperty<&GetLevels, &SetLevels>("CurrentLogLevels")
        .StaticProperty<&GetFilter, &SetFilter>("DebugFilterStr")
        .StaticField<&LoggerHelper::logEnabled>("logEnabled")
        .StaticField<&LoggerHelper::index>("index")
        .Constant("SHOW_STACK", LoggerHelper::SHOW_STACK)
        .Static<&Levelled<&LoggerHelper::Debug>>("Debug")
        .Static<&Levelled<&LoggerHelper::Info>>("Info")
        .Static<&Levelled<&LoggerHelper::Warning>>("Warning")
        .Static<&Levelled<&LoggerHelper::Error>>("Error")
        .Static<&Levelled<&LoggerHelper::Critical>>("Critical")
        .Static<&Except>("Except")
        .Static<&LoggerHelper::Release>("Release");
    jexlua::Enum<LogLevel>(L, "JexLib.Log.LogLevel",
                           {{"NONE", LogLevel::NONE},
                            {"DEBUG", LogLevel::DEBUG},
                            {"INFO", LogLevel::INFO},
                            {"WARNING", LogLevel::WARNING},
                            {"ERROR", LogLevel::ERROR},
                            {"EXCEPT", LogLevel::EXCEPT},
                            {"CRITICAL", LogLevel::CRITICAL}});
}

}  // namespace jex
