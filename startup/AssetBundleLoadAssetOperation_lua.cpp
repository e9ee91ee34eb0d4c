/*
 * Binds the two result getters of an asset load operation to Lua, with the general load operation
 * as the script class's base.
 */
#include "platform/lua/Binding.h"
#include "startup/AssetBundleLoadAssetOperation.h"
#include "startup/StartupBindings.h"

namespace jex {

void RegisterAssetBundleLoadAssetOperation(lua_State* L) {
    jexlua::Class<AssetBundleLoadAssetOperation, AssetBundleLoadOperation>(L, "AssetBundleLoadAssetOperation")
        .Method<&AssetBundleLoadAssetOperation::GetAsset>("GetAsset")
        .Method<&AssetBundleLoadAssetOperation::GetSceneObject>("GetSceneObject");
}

}  // namespace jex
