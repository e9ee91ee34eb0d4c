#include "startup/AssetBundleLoadManifestOperation.h"

#include <fmt/format.h>

#include "startup/AssetBundleManager.h"

namespace jex {

bool AssetBundleLoadManifestOperation::Update() {
    AssetBundleLoadAssetOperationFull::Update();
    if (m_Request && m_Request->isDone()) {
        engine::AssetBundleManifest* manifest = ManifestOf(GetAsset());
        AssetBundleManager::SetAssetBundleManifestObject(manifest);
        if (!manifest) Fail(fmt::format("{0} holds no manifest {1}", m_AssetBundleName, m_AssetName));
        return false;
    }
    return !failed();
}

}  // namespace jex
