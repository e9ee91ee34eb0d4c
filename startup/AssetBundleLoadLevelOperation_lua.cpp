/*
 * Lets Lua build a level load from two strings, the bundle name and then the level name, and gives
 * scripts both names and the scene request as fields.
 */
#include "platform/lua/Binding.h"
#include "startup/AssetBundleLoadLevelOperation.h"
#include "startup/StartupBindings.h"

namespace jex {

void RegisterAssetBundleLoadLevelOperation(lua_State* L) {
    jexlua::Class<AssetBundleLoadLevelOperation, AssetBundleLoadOperation>(L, "AssetBundleLoadLevelOperation")
        .Constructor<std::string, std::string>()
        .Field<&AssetBundleLoadLevelOperation::m_AssetBundleName>("m_AssetBundleName")
        .Field<&AssetBundleLoadLevelOperation::m_LevelName>("m_LevelName")
        .Field<&AssetBundleLoadLevelOperation::m_Request>("m_Request");
}

}  // namespace jex
