/*
 * Waits for a bundle to open, then starts its scene load once; from there, progress and completion
 * come from the scene request.
 */
#include "startup/AssetBundleLoadLevelOperation.h"

#include "platform/engine/SceneManager.h"
#include "startup/AssetBundleManager.h"

namespace jex {

AssetBundleLoadLevelOperation::AssetBundleLoadLevelOperation(std::string assetBundleName,
                                                             std::string levelName)
    : m_AssetBundleName(std::move(assetBundleName)),
      m_LevelName(std::move(levelName)),
      since_(AssetBundleManager::FailureCount()) {}

bool AssetBundleLoadLevelOperation::Update() {
    if (m_Request || failed()) return false;
    if (!AssetBundleManager::GetLoadedAssetBundle(m_AssetBundleName)) {
        // For the bundle's own load, only a failure newer than this operation counts: with since_
        // at 3, one recorded as 4 ends the wait, one recorded as 3 does not.
        if (auto why = AssetBundleManager::WhyNeverOpen(m_AssetBundleName, since_)) {
            Fail(*why);
            return false;
        }
        return true;
    }
    m_Request = engine::SceneManager::LoadSceneAsync(m_LevelName);
    return false;
}

float AssetBundleLoadLevelOperation::progress() const {
    if (failed()) return 1.0f;
    return m_Request ? m_Request->progress() : 0.0f;
}

}  // namespace jex
