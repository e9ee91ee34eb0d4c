/*
 * Runs the inherited asset load, then installs its result as the manager's manifest.
 */
#include "startup/AssetBundleLoadManifestOperation.h"

#include <fmt/format.h>

#include <typeinfo>

#include "startup/AssetBundleManager.h"

namespace jex {

bool AssetBundleLoadManifestOperation::Update() {
    AssetBundleLoadAssetOperationFull::Update();
    if (m_Request && m_Request->isDone()) {
        // Exactly the manifest type, nothing derived from it.
        auto* manifest = dynamic_cast<engine::AssetBundleManifest*>(GetAsset());
        if (manifest && typeid(*manifest) != typeid(engine::AssetBundleManifest)) manifest = nullptr;
        // Called before the failure check, so a missing or wrong asset also clears a manifest set
        // earlier; without one, names are not remapped.
        AssetBundleManager::SetAssetBundleManifestObject(manifest);
        if (!manifest) Fail(fmt::format("{0} holds no manifest {1}", m_AssetBundleName, m_AssetName));
        return false;
    }
    return !failed();
}

}  // namespace jex
