#include "channel/AndroidShareImpl.h"

#include <jex/build_settings.h>

#include "channel/ChannelConventions.h"
#include "platform/java/JavaClass.h"
#include "startup/GameConfig.h"

namespace jex {

AndroidShareImpl::AndroidShareImpl() {
    RunJavaSteps([this] {
        jexjava::JavaClass cls(build::kShareClass);
        shareUtil_ = cls.New();
        shareUtil_ = cls.CallStatic<jexjava::JavaObject>("instance");
        if (!shareUtil_) return;
        // Without the packaged configuration (its loading logs why) the share class keeps its own.
        if (auto config = GameConfig::localConfig()) shareUtil_.Call("setAssetDomain", config->assetDomain());
    });
}

void AndroidShareImpl::ShareWebpage(SharePlatform platform, const std::string& shareTitle,
                                    const std::string& shareUrl, const std::string& shareDescribe) {
    if (shareUtil_)
        shareUtil_.Call("shareWebpage", static_cast<std::int32_t>(platform), shareTitle, shareUrl,
                        shareDescribe);
}

void AndroidShareImpl::ShareImage(SharePlatform platform, const std::string& imageUrl) {
    if (shareUtil_) shareUtil_.Call("shareImage", static_cast<std::int32_t>(platform), imageUrl);
}

}  // namespace jex
