#pragma once
// The scripts' logger: levelled, time-stamped lines in the daily log file under the persistent data
// folder.
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "foundation/LogLevel.h"
#include "foundation/LogWriter.h"

namespace jex::JexLib::Log {

class LoggerHelper {
  public:
    static constexpr bool SHOW_STACK = true;

    // These four take their start values (in LoggerHelper.cpp, the one list of them) before main
    // and again at every static reset.
    // Levels that are written.
    static inline LogLevel CurrentLogLevels;
    // Debug writes only while this is "" (not while it is null).
    static inline std::optional<std::string> DebugFilterStr;
    // Master switch of the file output.
    static inline bool logEnabled;
    // Debug calls that passed their checks, whether logEnabled let them through or not.
    static inline std::uint64_t index;

    static void Debug(const std::string& message, bool isShowStack = SHOW_STACK);
    static void Info(const std::string& message, bool isShowStack = SHOW_STACK);
    static void Warning(const std::string& message, bool isShowStack = SHOW_STACK);
    static void Error(const std::string& message, bool isShowStack = SHOW_STACK);
    // ex's message and the stack of the innermost error of its nested chain, after message and a
    // newline when message is given. Throws std::invalid_argument for a null ex.
    static void Except(const std::exception_ptr& ex,
                       const std::optional<std::string>& message = std::nullopt);
    static void Critical(const std::string& message, bool isShowStack = SHOW_STACK);
    // Closes the log file for good; later lines end up in the engine's error log.
    static void Release();

    // The writer, made at the first use of the logger.
    static LogWriter& mLogWriter();

    // Where the caller and stack texts come from (the script host fills them); by default there are
    // none, and the texts are empty.
    struct Caller {
        std::string className;
        std::string methodName;
    };
    using CallerProvider = std::function<std::optional<Caller>()>;
    // The stack from the logging call outward, one frame a line, each ended by "\n".
    using StackProvider = std::function<std::string()>;
    using ErrorStackProvider = std::function<std::string(const std::exception&)>;
    static void SetCallerProvider(CallerProvider p);
    static void SetStackProvider(StackProvider p);
    static void SetErrorStackProvider(ErrorStackProvider p);

  private:
    static void Log(const std::string& text);
    static std::string CallerText();
    static std::string StackText();
};

}  // namespace jex::JexLib::Log
