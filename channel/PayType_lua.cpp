/*
 * Gives Lua the PayType table, in which AliPay is 0 and WeChat is 1.
 */
#include "channel/ChannelBindings.h"
#include "channel/PayType.h"
#include "platform/lua/Binding.h"

namespace jex {

void RegisterPayType(lua_State* L) {
    jexlua::Enum<PayType>(L, "PayType", {{"AliPay", PayType::AliPay}, {"WeChat", PayType::WeChat}});
}

}  // namespace jex
