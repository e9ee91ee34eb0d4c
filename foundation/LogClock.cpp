/*
 * Gives the current local time from a replaceable source, falling back to the system clock while
 * no source is set. A static reset drops the source again.
 */
#include "foundation/LogClock.h"

#include <chrono>
#include <ctime>

#include "platform/engine/StaticReset.h"

namespace jex::JexLib::Log {

namespace {
// A function-local static is built on first use, so static initialisers elsewhere can call in
// early.
LogClock::Source& CurrentSource() {
    static LogClock::Source s;
    return s;
}
const bool g_reset = engine::RegisterStaticReset([] { CurrentSource() = nullptr; });

LogTime SystemNow() {
    auto now = std::chrono::system_clock::now();
    std::time_t secs = std::chrono::system_clock::to_time_t(now);
    // The remainder keeps the part within the second: 61234 ms gives 234.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    localtime_r(&secs, &tm);
    // The C library counts years from 1900 and months from 0, hence the two offsets.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,          tm.tm_hour,
            tm.tm_min,         tm.tm_sec,     static_cast<int>(ms)};
}
}  // namespace

LogTime LogClock::Now() {
    return CurrentSource() ? CurrentSource()() : SystemNow();
}

void LogClock::SetSource(Source source) {
    CurrentSource() = std::move(source);
}

}  // namespace jex::JexLib::Log
