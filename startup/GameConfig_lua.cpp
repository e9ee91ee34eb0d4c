/*
 * Exposes the packaged configuration, the remote version record and the string map to Lua. The
 * properties subVersion, resVersion and assetDomain run the C++ getters with their fallback to the
 * extra values, while the m_ fields show the stored text as it is. The patch key and the patch
 * size ceiling are not bound here.
 */
#include "platform/lua/Binding.h"
#include "platform/lua/LuaList.h"
#include "startup/GameConfig.h"
#include "startup/StartupBindings.h"

namespace jex {

namespace {
using Dict = jexlua::NativeMap<std::string, std::string>;

// The configuration's own map, so that what a script puts there GetConfig finds.
std::shared_ptr<Dict> Configs(const GameConfig& c) {
    // Each read makes a new wrapper, so two reads give different wrapper objects over one map.
    return std::make_shared<jexlua::SharedMap<std::string, std::string>>(c.configs());
}
// This and the next two return a copy, where the getters return a reference into the
// configuration. The parameter is not const because a getter may fill its field.
std::string SubVersion(GameConfig& c) {
    return c.subVersion();
}
std::string ResVersion(GameConfig& c) {
    return c.resVersion();
}
std::string AssetDomain(GameConfig& c) {
    return c.assetDomain();
}
}  // namespace

void RegisterGameConfig(lua_State* L) {
    // Reading localConfig may load the resource and gives null on failure; m_localConfig only
    // tells what is already loaded.
    jexlua::Class<GameConfig>(L, "GameConfig")
        .Constructor<>()
        .StaticProperty<&GameConfig::localConfig>("localConfig")
        .StaticProperty<&GameConfig::m_localConfig>("m_localConfig")
        .StaticProperty<&GameConfig::remoteConfig, &GameConfig::setRemoteConfig>("remoteConfig")
        .StaticProperty<&GameConfig::LocalSubVersionKey>("LocalSubVersionKey")
        .StaticProperty<&GameConfig::LocalResVersionKey>("LocalResVersionKey")
        .Static<&GameConfig::ResetConfig>("ResetConfig")
        .Static<&GameConfig::SetRemoteConfig>("SetRemoteConfig")
        .Field<&GameConfig::m_platform>("m_platform")
        .Field<&GameConfig::m_subVersion>("m_subVersion")
        .Field<&GameConfig::m_resVersion>("m_resVersion")
        .Field<&GameConfig::m_assetDomain>("m_assetDomain")
        .Property<&GameConfig::platform, &GameConfig::setPlatform>("platform")
        .Property<&SubVersion, &GameConfig::setSubVersion>("subVersion")
        .Property<&ResVersion, &GameConfig::setResVersion>("resVersion")
        .Property<&AssetDomain, &GameConfig::setAssetDomain>("assetDomain")
        .Property<&Configs>("configs")
        .Method<&GameConfig::GetConfig>("GetConfig");
}

void RegisterRemoteGameConfig(lua_State* L) {
    // A script can build a record of its own and assign it to GameConfig.remoteConfig.
    jexlua::Class<RemoteGameConfig>(L, "RemoteGameConfig")
        .Constructor<>()
        .Field<&RemoteGameConfig::subVersion>("subVersion")
        .Field<&RemoteGameConfig::resVersion>("resVersion");
}

void RegisterDictStrStr(lua_State* L) {
    jexlua::RegisterMap<std::string, std::string>(L, "DictStrStr");
}

}  // namespace jex
