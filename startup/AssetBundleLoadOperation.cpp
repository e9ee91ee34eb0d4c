/*
 * Keeps the first error and never stores an empty one, since failed() tests for emptiness.
 */
#include "startup/AssetBundleLoadOperation.h"

namespace jex {

void AssetBundleLoadOperation::Fail(const std::string& why) {
    if (error.empty()) error = why.empty() ? "failed" : why;
}

}  // namespace jex
