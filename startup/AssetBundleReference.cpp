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

void AssetBundleReference::OnDestroy() {
    if (assetBundleName.empty()) return;
    AssetBundleManager::UnloadAssetBundle(assetBundleName, true, sceneObject() ? sceneObject()->name() : "");
}

}  // namespace jex
