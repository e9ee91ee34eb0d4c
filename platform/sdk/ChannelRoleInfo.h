#pragma once
// The player's role as the scripts report it to a channel (creation, entering the game, a level up):
// the channel-aggregator plug-in's record, which the other adapters read too. The scripts make and
// fill it; adapters only read it. The last five fields are absent until a script
// sets them: a channel that reads one sees "no value", not an empty text.
#include <optional>
#include <string>

namespace jexsdk {

struct ChannelRoleInfo {
    std::string serverName;
    std::string serverID;
    std::string gameRoleName;
    std::string gameRoleID;
    std::string gameRoleBalance;
    std::string vipLevel;
    std::string gameRoleLevel;
    std::string partyName;
    std::string roleCreateTime;
    std::string gameRoleGender;
    std::string gameRolePower;
    std::string partyId;
    std::optional<std::string> professionId;
    std::optional<std::string> profession;
    std::optional<std::string> partyRoleId;
    std::optional<std::string> partyRoleName;
    std::optional<std::string> friendlist;
};

}  // namespace jexsdk
