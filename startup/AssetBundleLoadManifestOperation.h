#pragma once
// The load of the bundle manifest: the asset "AssetBundleManifest" of the manifest bundle becomes the
// manager's manifest. It fails when the manifest bundle did not open or holds no manifest, so that
// the start-up that waits on it can say so.
#include "startup/AssetBundleLoadAssetOperationFull.h"

namespace jex {

class AssetBundleLoadManifestOperation : public AssetBundleLoadAssetOperationFull {
  public:
    using AssetBundleLoadAssetOperationFull::AssetBundleLoadAssetOperationFull;

    // True until the asset request is done; then the manifest is installed (none when the asset is
    // no manifest).
    bool Update() override;
};

}  // namespace jex
