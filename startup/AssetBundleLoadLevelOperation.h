#pragma once
// The load of a scene level packed in a bundle: once the bundle is open, the scene loads
// asynchronously, replacing every loaded scene.
#include <cstdint>
#include <string>

#include "platform/engine/AsyncOperation.h"
#include "startup/AssetBundleLoadOperation.h"

namespace jex {

class AssetBundleLoadLevelOperation : public AssetBundleLoadOperation {
  public:
    AssetBundleLoadLevelOperation(std::string assetBundleName, std::string levelName);

    // False once the scene load has started (or the operation has failed); true while its bundle is
    // not open yet.
    bool Update() override;
    bool IsDone() const override { return failed() || (m_Request && m_Request->isDone()); }
    float progress() const override;

    std::string m_AssetBundleName;
    std::string m_LevelName;
    engine::AsyncOperationPtr m_Request;

  private:
    std::uint64_t since_;  // the manager's failure count when the operation was made
};

}  // namespace jex
