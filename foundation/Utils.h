#pragma once
// Helpers of the channel session check: an MD5 digest in hexadecimal, a millisecond time stamp and
// the signature of a sorted key-value request.
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace jex {

class Utils {
  public:
    // MD5 of the bytes of str (UTF-8) as 32 lower-case hexadecimal digits.
    static std::string MD5Encrypt(const std::string& str);

    // A wall-clock time of the device's time zone.
    using LocalTime = std::chrono::local_time<std::chrono::system_clock::duration>;
    // The device's wall clock now.
    static LocalTime LocalNow();
    // The Unix time of a local time in milliseconds, truncated toward zero: the local time read with
    // the zone's offset at that moment (for 1970-01-01 00:00:01 UTC as the zone's clock showed it,
    // 1000 in every zone).
    static std::int64_t ConvertDateTimeInt(LocalTime time);

    // A request's entries, keys to the text form of their values; nullopt stands for a null value.
    using Request = std::map<std::string, std::optional<std::string>>;
    // Lower-case MD5 of the entries in culture order of their keys (letters alphabetically, case
    // second), "sign", "signType" and null values left out, each as key=value, then apiKey, with every
    // "&" removed. The digest goes to the engine's log as "signMd5 > <digest>".
    static std::string sign(const Request& reqMap, const std::string& apiKey);
};

}  // namespace jex
