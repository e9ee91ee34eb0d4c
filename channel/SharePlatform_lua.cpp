/*
 * Gives Lua the share targets, spelled as SharePlatformName returns them, so a script can compare
 * an answer's text with these names. A new target needs an entry here and a case there.
 */
#include "channel/ChannelBindings.h"
#include "channel/SharePlatform.h"
#include "platform/lua/Binding.h"

namespace jex {

void RegisterSharePlatform(lua_State* L) {
    jexlua::Enum<SharePlatform>(L, "SharePlatform",
                                {{"Unknown", SharePlatform::Unknown},
                                 {"WeChat", SharePlatform::WeChat},
                                 {"WeChatMoments", SharePlatform::WeChatMoments},
                                 {"QQ", SharePlatform::QQ},
                                 {"QZone", SharePlatform::QZone}});
}

}  // namespace jex
