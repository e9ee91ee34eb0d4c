#include "channel/ChannelBindings.h"
#include "channel/ChannelRoleInfo.h"
#include "platform/lua/Binding.h"

namespace jex {

void RegisterChannelRoleInfo(lua_State* L) {
    using R = ChannelRoleInfo;
    jexlua::Class<R>(L, "ChannelRoleInfo")
        .Constructor<>()
        .Field<&R::serverName>("serverName")
        .Field<&R::serverID>("serverID")
        .Field<&R::gameRoleName>("gameRoleName")
        .Field<&R::gameRoleID>("gameRoleID")
        .Field<&R::gameRoleBalance>("gameRoleBalance")
        .Field<&R::vipLevel>("vipLevel")
        .Field<&R::gameRoleLevel>("gameRoleLevel")
        .Field<&R::partyName>("partyName")
        .Field<&R::roleCreateTime>("roleCreateTime")
        .Field<&R::gameRoleGender>("gameRoleGender")
        .Field<&R::gameRolePower>("gameRolePower")
        .Field<&R::partyId>("partyId")
        .Field<&R::professionId>("professionId")
        .Field<&R::profession>("profession")
        .Field<&R::partyRoleId>("partyRoleId")
        .Field<&R::partyRoleName>("partyRoleName")
        .Field<&R::friendlist>("friendlist");
}

}  // namespace jex
