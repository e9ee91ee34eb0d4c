#pragma once
// Levels of the script logger, as flags: CurrentLogLevels is any combination of them.
#include <cstdint>

namespace jex::JexLib::Log {

enum class LogLevel : std::int32_t {
    NONE = 0,
    DEBUG = 1,
    INFO = 2,
    WARNING = 4,
    ERROR = 8,
    EXCEPT = 16,
    CRITICAL = 32,
};

constexpr LogLevel operator|(LogLevel a, LogLevel b) {
    return static_cast<LogLevel>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr LogLevel operator&(LogLevel a, LogLevel b) {
    return static_cast<LogLevel>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}
constexpr LogLevel operator~(LogLevel a) {
    return static_cast<LogLevel>(~static_cast<std::int32_t>(a));
}
constexpr bool HasLevel(LogLevel set, LogLevel level) {
    return (set & level) != LogLevel::NONE;
}

}  // namespace jex::JexLib::Log
