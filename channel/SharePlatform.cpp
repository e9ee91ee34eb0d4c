/*
 * Turns a share target into its text, for example the value 3 into "QQ".
 */
#include "channel/SharePlatform.h"

namespace jex {

std::string SharePlatformName(SharePlatform platform) {
    switch (platform) {
        case SharePlatform::Unknown:
            return "Unknown";
        case SharePlatform::WeChat:
            return "WeChat";
        case SharePlatform::WeChatMoments:
            return "WeChatMoments";
        case SharePlatform::QQ:
            return "QQ";
        case SharePlatform::QZone:
            return "QZone";
    }
    // Reached by a number cast to the enum that has no enumerator: 9 gives "9".
    return std::to_string(static_cast<std::int32_t>(platform));
}

}  // namespace jex
