#pragma once
// The logger's local wall clock. Tests replace it with a fixed time, so time stamps and the daily file
// name can be checked exactly.
#include <functional>

namespace jex::JexLib::Log {

struct LogTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

class LogClock {
  public:
    using Source = std::function<LogTime()>;
    // The local time now, from the source in use.
    static LogTime Now();
    // An empty source restores the system clock.
    static void SetSource(Source source);
};

}  // namespace jex::JexLib::Log
