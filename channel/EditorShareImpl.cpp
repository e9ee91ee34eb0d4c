#include "channel/EditorShareImpl.h"

#include "channel/SharedSDKManager.h"
#include "platform/engine/Log.h"

namespace jex {

void EditorShareImpl::ShareWebpage(SharePlatform platform, const std::string&, const std::string&,
                                   const std::string&) {
    Succeed(platform);
}

void EditorShareImpl::ShareImage(SharePlatform platform, const std::string&) {
    Succeed(platform);
}

void EditorShareImpl::Succeed(SharePlatform platform) {
    engine::Log::Info("分享功能只在手机端可用。此处返回分享成功。");
    if (SharedSDKManager* manager = SharedSDKManager::Instance())
        manager->ShareSuccess(SharePlatformName(platform));
}

}  // namespace jex
