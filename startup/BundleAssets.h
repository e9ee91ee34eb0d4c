#pragma once
// The manager's one door to the assets of an open bundle: by name and type (the type as scripts name
// it: "Engine.TextAsset", "Engine.SceneObject", "Engine.AssetBundleManifest"), each decoded once and
// owned by its bundle, and the asynchronous request of one.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/AssetBundleManifest.h"
#include "platform/engine/AsyncOperation.h"

namespace jex {

inline constexpr const char* kSceneObjectType = "Engine.SceneObject";
inline constexpr const char* kManifestType = engine::AssetBundleManifest::kTypeName;

// The bundle's asset of that name and type, or null (logged when the entry is damaged).
engine::Object* LoadBundleAsset(engine::AssetBundle& bundle, const std::string& name,
                                const std::string& type);
// The asset when it is exactly a bundle manifest, else null.
engine::AssetBundleManifest* ManifestOf(engine::Object* asset);
// The bundle is being unloaded: with unloadAllLoadedObjects its decoded assets are destroyed (their
// handles read as null from here on), else they live on without it.
void ReleaseBundleAssets(const engine::AssetBundle& bundle, bool unloadAllLoadedObjects);
// Every asset of that type, in table order.
std::vector<engine::Object*> LoadBundleAssets(engine::AssetBundle& bundle, const std::string& type);

// Finishes in the input step of the next frame; the asset is null when the bundle has gone by then.
class AssetRequest : public engine::AsyncOperation {
    struct Private {};

  public:
    AssetRequest(Private, engine::AssetBundle& bundle, std::string name, std::string type);
    static std::shared_ptr<AssetRequest> Start(engine::AssetBundle& bundle, std::string name,
                                               std::string type);
    engine::Object* asset() const { return asset_.get(); }

  private:
    void Complete();
    engine::Ref<engine::AssetBundle> bundle_;
    std::string name_, type_;
    engine::Ref<engine::Object> asset_;
};

}  // namespace jex
