#include "foundation/Utils.h"

#include <algorithm>
#include <ctime>
#include <vector>

#include "foundation/GameUtil.h"
#include "platform/engine/Log.h"

namespace jex {

namespace {

// Seconds that the device's zone was ahead of UTC at the moment t (Unix seconds).
std::int64_t UtcOffsetAt(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}

// The primary weight of a character in the culture order: punctuation and symbols, then digits, then
// letters alphabetically whatever their case; bytes outside ASCII come after, by value.
int Weight(char ch) {
    auto c = static_cast<unsigned char>(ch);
    if (c >= 'A' && c <= 'Z') return 2000 + (c - 'A' + 'a');
    if (c >= 'a' && c <= 'z') return 2000 + c;
    if (c >= '0' && c <= '9') return 1000 + c;
    return c < 0x80 ? c : 3000 + c;
}

// The culture order of keys: by primary weight, then length; only keys that differ in case alone are
// told apart by it, lower case first.
bool CultureLess(const std::string& a, const std::string& b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        int x = Weight(a[i]), y = Weight(b[i]);
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return a[i] >= 'a' && a[i] <= 'z';
    return false;
}

}  // namespace

std::string Utils::MD5Encrypt(const std::string& str) {
    return GameUtil::md5(str);
}

Utils::LocalTime Utils::LocalNow() {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    return LocalTime(now.time_since_epoch() + std::chrono::seconds(UtcOffsetAt(seconds)));
}

std::int64_t Utils::ConvertDateTimeInt(LocalTime time) {
    // The wall clock is read with the zone's offset at that moment, summer time included, so that
    // every local time gives its Unix time; the offset is looked up at the guess it gives and again
    // when that guess lies across a change of offset.
    auto wall = std::chrono::floor<std::chrono::seconds>(time.time_since_epoch());
    auto fraction = time.time_since_epoch() - wall;
    std::int64_t w = wall.count();
    std::int64_t offset = UtcOffsetAt(static_cast<std::time_t>(w));
    std::int64_t utc = w - offset;
    std::int64_t again = UtcOffsetAt(static_cast<std::time_t>(utc));
    if (again != offset) utc = w - again;
    auto since = std::chrono::seconds(utc) + fraction;
    return std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
}

std::string Utils::sign(const Request& reqMap, const std::string& apiKey) {
    std::vector<const Request::value_type*> entries;
    for (const auto& entry : reqMap) entries.push_back(&entry);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto* a, const auto* b) { return CultureLess(a->first, b->first); });
    std::string text;
    for (const auto* entry : entries) {
        if (entry->first == "sign" || entry->first == "signType" || !entry->second) continue;
        text += entry->first + "=" + *entry->second;
    }
    text += apiKey;
    std::erase(text, '&');
    std::string digest = MD5Encrypt(text);
    engine::Log::Info("signMd5 > " + digest);
    return digest;
}

}  // namespace jex
