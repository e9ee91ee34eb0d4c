#include <stdexcept>

#include "platform/engine/Asset.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/AssetBundleManifest.h"
#include "platform/engine/AssetBundleRequest.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Shader.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TextAsset.h"
#include "platform/engine/Texture2D.h"
#include "platform/lua/Binding.h"
#include "platform/lua/EngineBindings.h"
#include "platform/lua/EngineBindingsInternal.h"

namespace jexlua {

engine::AssetType AssetTypeFromLua(const TypeArg& t) {
    auto type = engine::AssetType::Named(t.name);
    if (!type) throw std::invalid_argument("'" + t.name + "' is no asset type");
    return *type;
}

namespace {
using namespace engine;

struct ResourcesType {};

Object* BundleLoad(AssetBundle& b, const std::string& name) {
    return b.LoadAsset(name, AssetType::Any());
}
Object* BundleLoadTyped(AssetBundle& b, const std::string& name, TypeArg t) {
    return b.LoadAsset(name, AssetTypeFromLua(t));
}
std::vector<Object*> BundleLoadAll(AssetBundle& b) {
    return b.LoadAllAssets(AssetType::Any());
}
std::vector<Object*> BundleLoadAllTyped(AssetBundle& b, TypeArg t) {
    return b.LoadAllAssets(AssetTypeFromLua(t));
}
std::shared_ptr<AssetBundleRequest> BundleLoadAsync(AssetBundle& b, const std::string& name) {
    return b.LoadAssetAsync(name, AssetType::Any());
}
std::shared_ptr<AssetBundleRequest> BundleLoadAsyncTyped(AssetBundle& b, const std::string& name, TypeArg t) {
    return b.LoadAssetAsync(name, AssetTypeFromLua(t));
}
std::shared_ptr<AssetBundleRequest> BundleLoadAllAsync(AssetBundle& b) {
    return b.LoadAllAssetsAsync(AssetType::Any());
}
std::shared_ptr<AssetBundleRequest> BundleLoadAllAsyncTyped(AssetBundle& b, TypeArg t) {
    return b.LoadAllAssetsAsync(AssetTypeFromLua(t));
}
bool BundleContains(const AssetBundle& b, const std::string& name) {
    return b.Contains(name);
}

Object* ResourcesLoad(const std::string& name) {
    return Resources::Load(name, AssetType::Any());
}
Object* ResourcesLoadTyped(const std::string& name, TypeArg t) {
    return Resources::Load(name, AssetTypeFromLua(t));
}
}  // namespace

void RegisterEngineAssets(lua_State* L) {
    // The asset classes; their type tables are the `type` arguments of the loads.
    Class<TextAsset, Object>(L, "Engine.TextAsset")
        .Property<&TextAsset::text>("text")
        .Property<&TextAsset::bytes>("bytes");
    Class<Texture2D, Object>(L, "Engine.Texture2D")
        .Property<&Texture2D::width>("width")
        .Property<&Texture2D::height>("height")
        .Method<&Texture2D::GetPixel>("GetPixel");
    Class<Sprite, Object>(L, "Engine.Sprite")
        .Property<&Sprite::texture>("texture")
        .Property<&Sprite::rect>("rect")
        .Property<&Sprite::pivot>("pivot");
    Class<Shader, Object>(L, "Engine.Shader");
    Class<AssetBundleManifest, Object>(L, "Engine.AssetBundleManifest")
        .Method<&AssetBundleManifest::GetAllAssetBundles>("GetAllAssetBundles")
        .Method<&AssetBundleManifest::GetAllAssetBundlesWithVariant>("GetAllAssetBundlesWithVariant")
        .Method<&AssetBundleManifest::GetAllDependencies>("GetAllDependencies")
        .Method<&AssetBundleManifest::GetDirectDependencies>("GetDirectDependencies");
    Class<AssetBundle, Object>(L, "Engine.AssetBundle")
        .Static<&AssetBundle::LoadFromFileAsync>("LoadFromFileAsync")
        .Overloads<&BundleLoad, &BundleLoadTyped>("LoadAsset")
        .Overloads<&BundleLoadAll, &BundleLoadAllTyped>("LoadAllAssets")
        .Overloads<&BundleLoadAsync, &BundleLoadAsyncTyped>("LoadAssetAsync")
        .Overloads<&BundleLoadAllAsync, &BundleLoadAllAsyncTyped>("LoadAllAssetsAsync")
        .Method<&BundleContains>("Contains")
        .Method<&AssetBundle::GetAllAssetNames>("GetAllAssetNames")
        .Method<&AssetBundle::GetAllScenePaths>("GetAllScenePaths")
        .Method<&AssetBundle::Unload>("Unload")
        .Property<&AssetBundle::isLoaded>("isLoaded");
    Class<AssetBundleCreateRequest, AsyncOperation>(L, "Engine.AssetBundleCreateRequest")
        .Property<&AssetBundleCreateRequest::assetBundle>("assetBundle")
        .Property<&AssetBundleCreateRequest::error>("error");
    Class<AssetBundleRequest, AsyncOperation>(L, "Engine.AssetBundleRequest")
        .Property<&AssetBundleRequest::asset>("asset")
        .Property<&AssetBundleRequest::allAssets>("allAssets");
    Class<ResourcesType>(L, "Engine.Resources").StaticOverloads<&ResourcesLoad, &ResourcesLoadTyped>("Load");
}

}  // namespace jexlua
