#include "channel/ChannelBindings.h"
#include "channel/LoginPlatform.h"
#include "platform/lua/Binding.h"

namespace jex {

void RegisterLoginPlatform(lua_State* L) {
    jexlua::Enum<LoginPlatform>(L, "LoginPlatform",
                                {{"None", LoginPlatform::None},
                                 {"AliGames", LoginPlatform::AliGames},
                                 {"QQ", LoginPlatform::QQ},
                                 {"WeChat", LoginPlatform::WeChat},
                                 {"Google", LoginPlatform::Google},
                                 {"Facebook", LoginPlatform::Facebook}});
}

}  // namespace jex
