/*
 * Keeps the session-check addresses in a function-local static, which callers can overwrite
 * through the returned reference.
 */
#include "channel/UCConfig.h"

#include "platform/engine/StaticReset.h"

namespace jex {

std::array<std::string, 2>& UCConfig::accountVerifySessionUrls() {
    static const std::array<std::string, 2> built = {build::kUcVerifySessionTestUrl,
                                                     build::kUcVerifySessionUrl};
    static std::array<std::string, 2> urls = built;
    // As a static's initialiser this registers the reset once, on the first call; built stays
    // const as the source to copy back.
    static const bool registered = engine::RegisterStaticReset([] { urls = built; });
    (void)registered;
    return urls;
}

}  // namespace jex
