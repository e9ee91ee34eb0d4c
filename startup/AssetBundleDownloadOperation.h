#pragma once
// A bundle load that the manager finishes when it leaves the pending list: on success its record is
// entered under its name, on failure the error is recorded for the name.
#include <memory>
#include <string>

#include "startup/AssetBundleLoadOperation.h"
#include "startup/LoadedAssetBundle.h"

namespace jex {

class AssetBundleDownloadOperation : public AssetBundleLoadOperation {
  public:
    explicit AssetBundleDownloadOperation(std::string assetBundleName)
        : assetBundleName(std::move(assetBundleName)) {}

    // Once the download is done: FinishDownload(), then done. True while not done.
    bool Update() override;
    bool IsDone() const override { return done; }
    virtual bool downloadIsDone() const = 0;
    virtual void FinishDownload() = 0;
    void Fail(const std::string& why) override;

    bool done = false;
    std::string assetBundleName;
    std::shared_ptr<LoadedAssetBundle> assetBundle;
};

}  // namespace jex
