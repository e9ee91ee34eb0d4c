#pragma once
// Where a player logs in, as the scripts ask for it; most channels have one way only and ignore it.
#include <cstdint>

namespace jex {

enum class LoginPlatform : std::int32_t {
    None = 0,
    AliGames = 1,
    QQ = 2,
    WeChat = 3,
    Google = 4,
    Facebook = 5
};

}  // namespace jex
