#include "channel/ChannelBindings.h"
#include "channel/ChannelOrderInfo.h"
#include "platform/lua/Binding.h"

namespace jex {

void RegisterChannelOrderInfo(lua_State* L) {
    using R = ChannelOrderInfo;
    jexlua::Class<R>(L, "ChannelOrderInfo")
        .Constructor<>()
        .Field<&R::goodsID>("goodsID")
        .Field<&R::goodsName>("goodsName")
        .Field<&R::goodsDesc>("goodsDesc")
        .Field<&R::quantifier>("quantifier")
        .Field<&R::cpOrderID>("cpOrderID")
        .Field<&R::callbackUrl>("callbackUrl")
        .Field<&R::extrasParams>("extrasParams")
        .Field<&R::price>("price")
        .Field<&R::amount>("amount")
        .Field<&R::count>("count");
}

}  // namespace jex
