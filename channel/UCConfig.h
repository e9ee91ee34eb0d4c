#pragma once
// The UC channel's static settings, fixed when the system is built (JEX_UC_* build settings). The API
// key is a secret: it signs the session check and is never logged. The session-check endpoints may be
// pointed elsewhere (a loopback server in tests); ResetStatics puts the built ones back.
#include <jex/build_settings.h>

#include <array>
#include <cstdint>
#include <string>

#include "platform/sdk/UCGameSdk.h"

namespace jex {

struct UCConfig {
    static constexpr std::int32_t cpId = build::kUcCpId;
    static constexpr std::int32_t gameId = build::kUcGameId;
    static constexpr const char* serverId = "0";
    static constexpr const char* apiKey = build::kUcApiKey;
    // The test server's, then the production server's session check.
    static std::array<std::string, 2>& accountVerifySessionUrls();
    static constexpr jexsdk::UCOrientation orientation = jexsdk::UCOrientation::PORTRAIT;
    static constexpr bool enablePayHistory = true;
    static constexpr bool enableUserChange = true;
    static constexpr const char* sid = "";
    static constexpr const char* accountId = "";
};

}  // namespace jex
