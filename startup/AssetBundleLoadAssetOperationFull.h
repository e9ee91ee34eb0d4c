#pragma once
// The load of one asset by name and type: once its bundle is open, the asset loads asynchronously.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Asset.h"
#include "platform/engine/AssetBundleRequest.h"
#include "startup/AssetBundleLoadAssetOperation.h"

namespace jex {

class AssetBundleLoadAssetOperationFull : public AssetBundleLoadAssetOperation {
  public:
    AssetBundleLoadAssetOperationFull(std::string assetBundleName, std::string assetName,
                                      engine::AssetType type);

    // False once the asset request has started (or the operation has failed); true while the bundle
    // is not open yet.
    bool Update() override;
    bool IsDone() const override { return failed() || (m_Request && m_Request->isDone()); }
    engine::Object* GetAsset() override;
    // Each call makes another copy, tagged so that destroying it releases a reference on the bundle.
    engine::SceneObject* GetSceneObject() override;
    // 1 while no asset request has started and once it is done, else the request's.
    float progress() const override;

    std::string m_AssetBundleName;
    std::string m_AssetName;
    engine::AssetType m_Type;
    std::shared_ptr<engine::AssetBundleRequest> m_Request;

  private:
    std::uint64_t since_;  // the manager's failure count when the operation was made
};

}  // namespace jex
