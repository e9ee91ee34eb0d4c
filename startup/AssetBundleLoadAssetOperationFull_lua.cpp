/*
 * Exposes the full asset load and the manifest load to Lua, each under the class it derives from.
 * Both are made through a factory rather than a bound constructor, because the script's type
 * argument must first be turned into an engine asset type; one template does that for either
 * class.
 */
#include "platform/lua/Binding.h"
#include "platform/lua/EngineBindings.h"
#include "startup/AssetBundleLoadAssetOperationFull.h"
#include "startup/AssetBundleLoadManifestOperation.h"
#include "startup/StartupBindings.h"

namespace jex {

namespace {
// The type as scripts give it: a type table (Engine.TextAsset) or its name.
template <class Op>
std::shared_ptr<Op> NewOperation(std::string assetBundleName, std::string assetName, jexlua::TypeArg type) {
    // Both names arrive by value and are moved on, which spares a second copy of each string.
    return std::make_shared<Op>(std::move(assetBundleName), std::move(assetName),
                                jexlua::AssetTypeFromLua(type));
}
// Scripts see m_Type as the type's name, while the operation itself keeps the asset type.
const std::string& TypeName(const AssetBundleLoadAssetOperationFull& op) {
    return op.m_Type.name();
}
}  // namespace

void RegisterAssetBundleLoadAssetOperationFull(lua_State* L) {
    jexlua::Class<AssetBundleLoadAssetOperationFull, AssetBundleLoadAssetOperation>(
        L, "AssetBundleLoadAssetOperationFull")
        .Factory<&NewOperation<AssetBundleLoadAssetOperationFull>>()
        .Field<&AssetBundleLoadAssetOperationFull::m_AssetBundleName>("m_AssetBundleName")
        .Field<&AssetBundleLoadAssetOperationFull::m_AssetName>("m_AssetName")
        .Property<&TypeName>("m_Type")
        .Field<&AssetBundleLoadAssetOperationFull::m_Request>("m_Request");
}

void RegisterAssetBundleLoadManifestOperation(lua_State* L) {
    jexlua::Class<AssetBundleLoadManifestOperation, AssetBundleLoadAssetOperationFull>(
        L, "AssetBundleLoadManifestOperation")
        .Factory<&NewOperation<AssetBundleLoadManifestOperation>>();
}

}  // namespace jex
