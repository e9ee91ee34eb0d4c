#pragma once
// What the start-up folder hands to the script host: its registrations for scripts and its component
// types.
#include "platform/engine/ComponentTypes.h"
#include "platform/lua/LuaServer.h"

namespace jex {

// In the order the start runs them.
jexlua::RegistrationList StartupBindList();
engine::ComponentTypeList StartupComponentTypes();

// One registration function a type, each beside the class it registers (<Class>_lua.cpp).
void RegisterAssetBundleManager(lua_State* L);
void RegisterLoadedAssetBundle(lua_State* L);
void RegisterAssetBundleLoadOperation(lua_State* L);
void RegisterAssetBundleLoadLevelOperation(lua_State* L);
void RegisterAssetBundleDownloadOperation(lua_State* L);
void RegisterAssetBundleLoadAssetOperation(lua_State* L);
void RegisterAssetBundleLoadAssetOperationFull(lua_State* L);
void RegisterAssetBundleLoadManifestOperation(lua_State* L);
void RegisterGameConfig(lua_State* L);
void RegisterRemoteGameConfig(lua_State* L);
void RegisterDictStrStr(lua_State* L);

// The download queue, language folders and sprite asset.
void RegisterAbLanguageManager(lua_State* L);
void RegisterSpriteScriptableObject(lua_State* L);
void RegisterDownloadManager(lua_State* L);
void RegisterDownloadManagerRequest(lua_State* L);

}  // namespace jex
