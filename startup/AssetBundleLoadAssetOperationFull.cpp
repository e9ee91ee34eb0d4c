/*
 * Waits for a bundle to open, then requests one asset from it and hands out the asset or copies of
 * it. Update is the only step that moves the operation on; the other methods read m_Request.
 */
#include "startup/AssetBundleLoadAssetOperationFull.h"

#include <fmt/format.h>

#include "startup/AssetBundleManager.h"
#include "startup/AssetBundleReference.h"

namespace jex {

AssetBundleLoadAssetOperationFull::AssetBundleLoadAssetOperationFull(std::string assetBundleName,
                                                                     std::string assetName,
                                                                     engine::AssetType type)
    : m_AssetBundleName(std::move(assetBundleName)),
      m_AssetName(std::move(assetName)),
      m_Type(std::move(type)),
      since_(AssetBundleManager::FailureCount()) {}

bool AssetBundleLoadAssetOperationFull::Update() {
    // Guards against a second request: once one exists, or the operation has failed, further calls
    // change nothing.
    if (m_Request || failed()) return false;
    AssetBundleManager::Record record = AssetBundleManager::GetLoadedAssetBundle(m_AssetBundleName);
    if (!record) {
        // No record means either still loading or never coming; only a reason from the manager
        // ends the wait.
        if (auto why = AssetBundleManager::WhyNeverOpen(m_AssetBundleName, since_)) {
            Fail(*why);
            return false;
        }
        return true;
    }
    if (engine::AssetBundle* bundle = record->assetBundle())
        m_Request = bundle->LoadAssetAsync(m_AssetName, m_Type);
    else
        Fail(fmt::format("{0} is not a valid asset bundle.",
                         m_AssetBundleName));  // a record emptied by a script
    return false;
}

engine::Object* AssetBundleLoadAssetOperationFull::GetAsset() {
    return m_Request && m_Request->isDone() ? m_Request->asset() : nullptr;
}

engine::SceneObject* AssetBundleLoadAssetOperationFull::GetSceneObject() {
    // The cast gives null both for an asset not loaded yet and for one that is no scene object.
    auto* prototype = dynamic_cast<engine::SceneObject*>(GetAsset());
    return prototype ? AssetBundleReference::CopyOf(*prototype, m_AssetBundleName) : nullptr;
}

float AssetBundleLoadAssetOperationFull::progress() const {
    // A value of 1 may also mean that the bundle is still awaited, so completion must be read from
    // IsDone.
    if (!m_Request || m_Request->isDone()) return 1.0f;
    return m_Request->progress();
}

}  // namespace jex
