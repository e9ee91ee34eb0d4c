/*
 * Binds the manifest load to Lua with a constructor of three strings, based on the full asset load
 * operation.
 */
#include "platform/lua/Binding.h"
#include "startup/AssetBundleLoadManifestOperation.h"
#include "startup/StartupBindings.h"

namespace jex {

void RegisterAssetBundleLoadManifestOperation(lua_State* L) {
    jexlua::Class<AssetBundleLoadManifestOperation, AssetBundleLoadAssetOperationFull>(
        L, "AssetBundleLoadManifestOperation")
        .Constructor<std::string, std::string, std::string>();
}

}  // namespace jex
