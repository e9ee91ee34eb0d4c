/*
 * Pairs one release with each tagged object: CopyOf writes the bundle name on the copy, and
 * OnDestroy gives that name back to the manager.
 */
#include "startup/AssetBundleReference.h"

#include "platform/engine/SceneObject.h"
#include "startup/AssetBundleManager.h"

namespace jex {

namespace {
void Fields(engine::ComponentType& t) {
    t.Field("assetBundleName", &AssetBundleReference::assetBundleName);
}
}  // namespace

JEX_DEFINE_COMPONENT(AssetBundleReference, engine::Component, "AssetBundleReference", &Fields)

engine::SceneObject* AssetBundleReference::CopyOf(const engine::SceneObject& prototype,
                                                  const std::string& assetBundleName) {
    engine::SceneObject* copy = engine::SceneObject::Instantiate(prototype);
    if (!copy) return nullptr;
    // A component copied from the prototype is reused, since a second one would release a second
    // reference on destruction.
    auto* reference = copy->GetComponent<AssetBundleReference>();
    if (!reference) reference = copy->AddComponent<AssetBundleReference>();
    reference->assetBundleName = assetBundleName;
    return copy;
}

void AssetBundleReference::OnDestroy() {
    // An empty name means no bundle was recorded, so there is nothing to release.
    if (assetBundleName.empty()) return;
    AssetBundleManager::UnloadAssetBundle(assetBundleName, true, sceneObject() ? sceneObject()->name() : "");
}

}  // namespace jex
