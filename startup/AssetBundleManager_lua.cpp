/*
 * Exposes the asset bundle manager to Lua as a class made up mainly of static functions. Thin
 * wrappers stand between script and manager where a method is overloaded, has a default argument
 * or takes an asset type; the other methods are bound by address. The wrappers hold no state and
 * hand the manager's results straight back, null and empty ones included. Scripts on a Lua state
 * see the class once RegisterAssetBundleManager has run on that state.
 */
#include "platform/lua/Binding.h"
#include "platform/lua/EngineBindings.h"
#include "startup/AssetBundleLoadAssetOperation.h"
#include "startup/AssetBundleLoadManifestOperation.h"
#include "startup/AssetBundleManager.h"
#include "startup/StartupBindings.h"

namespace jex {

namespace {
using M = AssetBundleManager;

// M::Initialize has two overloads, so its bare name can't serve as a template argument; a
// separately named wrapper for each gives the binding one definite function.
std::shared_ptr<AssetBundleLoadManifestOperation> Initialize0() {
    return M::Initialize();
}
std::shared_ptr<AssetBundleLoadManifestOperation> Initialize1(const std::string& manifestAssetBundleName) {
    return M::Initialize(manifestAssetBundleName);
}
// Types as scripts give them: a type table (Engine.TextAsset) or its name.
engine::Object* LoadAsset3(const std::string& assetBundleName, const std::string& assetName,
                           jexlua::TypeArg type) {
    // Leaves the last argument out, so the default of true applies and the call takes a reference
    // that must be released later. Default arguments are not part of a function's type, so a
    // binding by address could not supply it.
    return M::LoadAsset(assetBundleName, assetName, jexlua::AssetTypeFromLua(type));
}
engine::Object* LoadAsset4(const std::string& assetBundleName, const std::string& assetName,
                           jexlua::TypeArg type, bool reference) {
    return M::LoadAsset(assetBundleName, assetName, jexlua::AssetTypeFromLua(type), reference);
}
std::optional<std::vector<engine::Object*>> LoadAllAssets(const std::string& assetBundleName,
                                                          jexlua::TypeArg type) {
    return M::LoadAllAssets(assetBundleName, jexlua::AssetTypeFromLua(type));
}
std::shared_ptr<AssetBundleLoadAssetOperation> LoadAssetAsync(const std::string& assetBundleName,
                                                              const std::string& assetName,
                                                              jexlua::TypeArg type) {
    return M::LoadAssetAsync(assetBundleName, assetName, jexlua::AssetTypeFromLua(type));
}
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
    // Overloads under one Lua name differ in argument count: UnloadAssetBundle has Unload2 for two
    // arguments and Unload3 for three. The two Field entries belong to a component instance,
    // unlike the static entries above them.
    jexlua::Class<AssetBundleManager, engine::Component>(L, "AssetBundleManager")
        .StaticOverloads<&Initialize0, &Initialize1>("Initialize")
        .Static<&M::GetLoadedAssetBundle>("GetLoadedAssetBundle")
        .StaticOverloads<&LoadAsset3, &LoadAsset4>("LoadAsset")
        .Static<&LoadAllAssets>("LoadAllAssets")
        .Static<&LoadAssetAsync>("LoadAssetAsync")
        .Static<&M::InstantiateSceneObject>("InstantiateSceneObject")
        .Static<&M::LoadAtlas>("LoadAtlas")
        .StaticOverloads<&LoadLevel1, &LoadLevel2, &LoadLevel3>("LoadLevel")
        .Static<&M::LoadLevelAsync>("LoadLevelAsync")
        .StaticOverloads<&Unload2, &Unload3>("UnloadAssetBundle")
        .Static<&M::UnloadAllAssetBundle>("UnloadAllAssetBundle")
        .Static<&M::ReleaseAllAssets>("ReleaseAllAssets")
        .StaticProperty<&M::ActiveVariants, &M::SetActiveVariants>("ActiveVariants")
        .StaticProperty<&M::manifest, &M::SetAssetBundleManifestObject>("AssetBundleManifestObject")
        .Field<&M::mLoadLevelCallback>("mLoadLevelCallback")
        .Field<&M::m_currentLevel>("m_currentLevel");
}

}  // namespace jex
