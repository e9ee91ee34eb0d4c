/*
 * Turns a finished file request into a bundle record by one of two roads. Normally FinishDownload
 * takes the bundle out of the request. If a synchronous load wants the same bundle first, the
 * manager calls TakeOver, enters the record and hands it back through Served, after which
 * FinishDownload makes none.
 */
#include "startup/AssetBundleLoadFromFileAsyncOperation.h"

#include <fmt/format.h>

namespace jex {

AssetBundleLoadFromFileAsyncOperation::AssetBundleLoadFromFileAsyncOperation(
    std::string assetBundleName, std::shared_ptr<engine::AssetBundleCreateRequest> request, bool needUnload)
    : AssetBundleDownloadOperation(std::move(assetBundleName)),
      m_request(std::move(request)),
      m_needUnload(needUnload) {}

void AssetBundleLoadFromFileAsyncOperation::FinishDownload() {
    if (!served_) {
        std::unique_ptr<engine::AssetBundle> bundle = m_request ? m_request->TakeAssetBundle() : nullptr;
        // A null request, as for a refused bundle name, ends here too and fails like a bad file.
        if (!bundle)
            error = fmt::format("{0} is not a valid asset bundle.", assetBundleName);
        else
            assetBundle =
                std::make_shared<LoadedAssetBundle>(std::move(bundle), assetBundleName, m_needUnload);
    }
    m_request.reset();
}

float AssetBundleLoadFromFileAsyncOperation::progress() const {
    if (done || !m_request) return 1.0f;
    return m_request->progress();
}

void AssetBundleLoadFromFileAsyncOperation::Fail(const std::string& why) {
    AssetBundleDownloadOperation::Fail(why);
    m_request.reset();  // a bundle it opens later is freed with it
}

std::unique_ptr<engine::AssetBundle> AssetBundleLoadFromFileAsyncOperation::TakeOver() {
    if (!m_request) return nullptr;
    // The request stays set, so that when it gives no bundle FinishDownload still runs into the
    // error.
    m_request->CompleteNow();
    return m_request->TakeAssetBundle();
}

void AssetBundleLoadFromFileAsyncOperation::Served(std::shared_ptr<LoadedAssetBundle> record) {
    served_ = true;
    assetBundle = std::move(record);
    m_request.reset();
}

}  // namespace jex
