/*
 * Formats levelled log lines and passes them to a single LogWriter that is made on first use. Each
 * public level method first makes sure the writer exists, then checks its flag in
 * CurrentLogLevels, builds its text and calls Log, which adds the time stamp. Caller and stack
 * texts come from replaceable providers held in one static state object beside the writer. A
 * static reset closes the writer, drops the providers and restores the start values.
 */
#include "foundation/LoggerHelper.h"

#include <fmt/format.h>

#include <memory>
#include <stdexcept>

#include "foundation/LogClock.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"

namespace jex::JexLib::Log {

namespace {
struct LoggerState {
    LoggerState() {
        // The writer reports to the engine log even while it drains at exit, so the engine log must be
        // made first (and so outlive this).
        (void)engine::Log::Entries();
    }
    std::unique_ptr<LogWriter> writer;
    LoggerHelper::CallerProvider caller;
    LoggerHelper::StackProvider stack;
    LoggerHelper::ErrorStackProvider errorStack;
};

// Built on first use, which also runs the constructor that fixes the destruction order with the
// engine log.
LoggerState& State() {
    static LoggerState s;
    return s;
}

// The start values of the statics that scripts change.
void SetStartValues() {
    LoggerHelper::CurrentLogLevels = LogLevel::DEBUG | LogLevel::INFO | LogLevel::WARNING | LogLevel::ERROR |
                                     LogLevel::EXCEPT | LogLevel::CRITICAL;
    LoggerHelper::DebugFilterStr = std::string();
    LoggerHelper::logEnabled = true;
    LoggerHelper::index = 0;
}

// The comma expression runs the setter during static initialisation and leaves a value to store.
const bool g_start = (SetStartValues(), true);
const bool g_reset = engine::RegisterStaticReset([] {
    auto& s = State();
    // Drains and joins the writer's thread before the next test makes a new one.
    s.writer.reset();
    s.caller = nullptr;
    s.stack = nullptr;
    s.errorStack = nullptr;
    SetStartValues();
});

bool On(LogLevel level) {
    return HasLevel(LoggerHelper::CurrentLogLevels, level);
}

// The innermost error of a chain made with std::throw_with_nested, and its message.
void Innermost(const std::exception_ptr& ex, std::exception_ptr& inner) {
    inner = ex;
    // The limit ends the walk even if a chain were to lead back to itself.
    for (int depth = 0; depth < 64; ++depth) {
        try {
            std::rethrow_exception(inner);
        } catch (const std::nested_exception& n) {
            // An error thrown with nesting while no other was being handled carries a null pointer
            // and so is itself the innermost.
            if (!n.nested_ptr()) return;
            inner = n.nested_ptr();
        } catch (...) {
            // An error without a nested part ends the chain; inner already holds it.
            return;
        }
    }
}

std::string MessageOf(const std::exception_ptr& ex) {
    try {
        std::rethrow_exception(ex);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}
}  // namespace

// The log file is opened by the first call here. After Release the same closed writer is still
// returned, so the file is not opened again until a static reset.
LogWriter& LoggerHelper::mLogWriter() {
    auto& s = State();
    if (!s.writer) s.writer = std::make_unique<LogWriter>();
    return *s.writer;
}

void LoggerHelper::SetCallerProvider(CallerProvider p) {
    State().caller = std::move(p);
}
void LoggerHelper::SetStackProvider(StackProvider p) {
    State().stack = std::move(p);
}
void LoggerHelper::SetErrorStackProvider(ErrorStackProvider p) {
    State().errorStack = std::move(p);
}

// Class "Shop" and method "Open" give "Shop.Open(): ". The text is empty when no provider is set
// or the provider finds no caller.
std::string LoggerHelper::CallerText() {
    auto& s = State();
    if (!s.caller) return {};
    std::optional<Caller> c = s.caller();
    return c ? fmt::format("{0}.{1}(): ", c->className, c->methodName) : std::string();
}

std::string LoggerHelper::StackText() {
    auto& s = State();
    return s.stack ? s.stack() : std::string();
}

void LoggerHelper::Log(const std::string& text) {
    // Fetched before the switch is tested, so the writer exists even while output is off.
    LogWriter& writer = mLogWriter();
    if (!logEnabled) return;
    LogTime t = LogClock::Now();
    // Zero padding keeps the stamp at a fixed width: 45 ms is written as 045. No separator is
    // added because the level texts begin with a space.
    writer.WriteLog(fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02},{:03}{}", t.year, t.month, t.day, t.hour,
                                t.minute, t.second, t.millisecond, text));
}

void LoggerHelper::Debug(const std::string& message, bool isShowStack) {
    mLogWriter();
    // An absent optional differs from any string, so a null filter silences Debug too.
    if (DebugFilterStr != std::string() || !On(LogLevel::DEBUG)) return;
    // Raised before formatting, so the first line after a reset carries Index = 1.
    ++index;
    Log(" [DEBUG]: " + (isShowStack ? StackText() : std::string()) + message +
        " Index = " + std::to_string(index));
}

void LoggerHelper::Info(const std::string& message, bool isShowStack) {
    mLogWriter();
    if (!On(LogLevel::INFO)) return;
    Log(" [INFO]: " + (isShowStack ? CallerText() : std::string()) + message);
}

void LoggerHelper::Warning(const std::string& message, bool isShowStack) {
    mLogWriter();
    if (!On(LogLevel::WARNING)) return;
    Log(" [WARNING]: " + (isShowStack ? CallerText() : std::string()) + message);
}

void LoggerHelper::Error(const std::string& message, bool isShowStack) {
    mLogWriter();
    if (!On(LogLevel::ERROR)) return;
    Log(" [ERROR]: " + message + "\n" + (isShowStack ? StackText() : std::string()));
}

void LoggerHelper::Except(const std::exception_ptr& ex, const std::optional<std::string>& message) {
    mLogWriter();
    // Tested ahead of the level, so a null error throws even when EXCEPT is switched off.
    if (!ex) throw std::invalid_argument("LoggerHelper.Except: no error given");
    if (!On(LogLevel::EXCEPT)) return;
    std::exception_ptr inner;
    Innermost(ex, inner);
    std::string innerStack;
    if (auto& provider = State().errorStack) {
        try {
            // Rethrowing is how the provider gets a reference to the error held by the pointer. An
            // error not derived from std::exception leaves the stack text empty.
            std::rethrow_exception(inner);
        } catch (const std::exception& e) {
            innerStack = provider(e);
        } catch (...) {
        }
    }
    // The text is that of the outer error while the stack belongs to the innermost one. Message
    // "load" and error "bad" give "load", a newline, "bad" and then the stack.
    Log(" [EXCEPT]: " + (message ? *message + "\n" : std::string()) + MessageOf(ex) + innerStack);
}

void LoggerHelper::Critical(const std::string& message, bool isShowStack) {
    mLogWriter();
    if (!On(LogLevel::CRITICAL)) return;
    Log(" [CRITICAL]: " + message + "\n" + (isShowStack ? StackText() : std::string()));
}

void LoggerHelper::Release() {
    mLogWriter().Release();
}

}  // namespace jex::JexLib::Log
