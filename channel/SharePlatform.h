#pragma once
// Where a share goes. It travels to Java as its number; the answers name it as text.
#include <cstdint>
#include <string>

namespace jex {

enum class SharePlatform : std::int32_t { Unknown = 0, WeChat = 1, WeChatMoments = 2, QQ = 3, QZone = 4 };

// The value's name ("WeChat", "QZone"); the number as text for a value without one.
std::string SharePlatformName(SharePlatform platform);

}  // namespace jex
