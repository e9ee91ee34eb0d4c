#pragma once
// The asynchronous load of one bundle file.
#include <memory>
#include <string>

#include "platform/engine/AssetBundleRequest.h"
#include "startup/AssetBundleDownloadOperation.h"

namespace jex {

class AssetBundleLoadFromFileAsyncOperation : public AssetBundleDownloadOperation {
  public:
    AssetBundleLoadFromFileAsyncOperation(std::string assetBundleName,
                                          std::shared_ptr<engine::AssetBundleCreateRequest> request,
                                          bool needUnload);

    bool downloadIsDone() const override { return !m_request || m_request->isDone(); }
    // The request's bundle becomes a record with one reference; no bundle is the error
    // "{0} is not a valid asset bundle.". The request is dropped.
    void FinishDownload() override;
    float progress() const override;
    void Fail(const std::string& why) override;

    // A synchronous load of the same bundle while this one is pending: the request completes now and
    // its bundle goes to the caller, who enters the record; the operation then finishes with that
    // record and makes no second one. Null when the file gave no bundle (the operation then fails
    // at its next update as it would have).
    std::unique_ptr<engine::AssetBundle> TakeOver();
    void Served(std::shared_ptr<LoadedAssetBundle> record);
    // Whether the record came from a synchronous load (it is entered already).
    bool served() const { return served_; }

    std::shared_ptr<engine::AssetBundleCreateRequest> m_request;
    bool m_needUnload;

  private:
    bool served_ = false;
};

}  // namespace jex
