/*
 * Drives a download to its end: Update calls FinishDownload once, and Fail ends the operation
 * early.
 */
#include "startup/AssetBundleDownloadOperation.h"

namespace jex {

bool AssetBundleDownloadOperation::Update() {
    if (!done && downloadIsDone()) {
        FinishDownload();
        done = true;
    }
    return !done;
}

void AssetBundleDownloadOperation::Fail(const std::string& why) {
    AssetBundleLoadOperation::Fail(why);
    done = true;
}

}  // namespace jex
