#include "platform/lua/Binding.h"
#include "startup/AssetBundleManager.h"
#include "startup/StartupBindings.h"

namespace jex {

namespace {
using M = AssetBundleManager;

void LoadLevel1(const std::string& levelName) {
    M::LoadLevel(levelName);
}
void LoadLevel2(const std::string& assetBundleName, const std::string& levelName) {
    M::LoadLevel(assetBundleName, levelName);
}
void LoadLevel3(const std::string& assetBundleName, const std::string& levelName,
                std::function<void()> completeHandler) {
    M::LoadLevel(assetBundleName, levelName, std::move(completeHandler));
}
bool Unload2(const std::string& assetBundleName, bool unloadAllLoadedObjects) {
    return M::UnloadAssetBundle(assetBundleName, unloadAllLoadedObjects);
}
bool Unload3(const std::string& assetBundleName, bool unloadAllLoadedObjects, const std::string& origin) {
    return M::UnloadAssetBundle(assetBundleName, unloadAllLoadedObjects, origin);
}
}  // namespace

void RegisterAssetBundleManager(lua_State* L) {
    jexlua::Class<AssetBundleManager, engine::Component>(L, "AssetBundleManager")
        .Static<&M::GetLoadedAssetBundle>("GetLoadedAssetBundle")
        .Static<&M::InstantiateSceneObject>("InstantiateSceneObject")
        .Static<&M::LoadAtlas>("LoadAtlas")
        .StaticOverloads<&LoadLevel1, &LoadLevel2, &LoadLevel3>("LoadLevel")
        .Static<&M::LoadLevelAsync>("LoadLevelAsync")
        .StaticOverloads<&Unload2, &Unload3>("UnloadAssetBundle")
        .Static<&M::UnloadAllAssetBundle>("UnloadAllAssetBundle")
        .Static<&M::ReleaseAllAssets>("ReleaseAllAssets")
        .StaticProperty<&M::ActiveVariants, &M::SetActiveVariants>("ActiveVariants")
        .Field<&M::mLoadLevelCallback>("mLoadLevelCallback")
        .Field<&M::m_currentLevel>("m_currentLevel");
}

}  // namespace jex
