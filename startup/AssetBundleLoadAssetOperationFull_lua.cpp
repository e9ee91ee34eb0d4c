#include "platform/lua/Binding.h"
#include "startup/AssetBundleLoadAssetOperationFull.h"
#include "startup/StartupBindings.h"

namespace jex {

namespace {
// The type as scripts give it: a type table (Engine.TextAsset) or its name.
std::shared_ptr<AssetBundleLoadAssetOperationFull> NewOperation(std::string assetBundleName,
                                                                std::string assetName, jexlua::TypeArg type) {
    return std::make_shared<AssetBundleLoadAssetOperationFull>(std::move(assetBundleName),
                                                               std::move(assetName), std::move(type.name));
}
}  // namespace

void RegisterAssetBundleLoadAssetOperationFull(lua_State* L) {
    jexlua::Class<AssetBundleLoadAssetOperationFull, AssetBundleLoadAssetOperation>(
        L, "AssetBundleLoadAssetOperationFull")
        .Factory<&NewOperation>()
        .Field<&AssetBundleLoadAssetOperationFull::m_AssetBundleName>("m_AssetBundleName")
        .Field<&AssetBundleLoadAssetOperationFull::m_AssetName>("m_AssetName")
        .Field<&AssetBundleLoadAssetOperationFull::m_Type>("m_Type")
        .Field<&AssetBundleLoadAssetOperationFull::m_Request>("m_Request");
}

}  // namespace jex
