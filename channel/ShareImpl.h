#pragma once
// A share adapter: how the share manager reaches the WeChat and QQ share services. The outcome comes
// back as the platform message "ShareSuccess" or "ShareFail" with the platform's name.
#include <string>

#include "channel/SharePlatform.h"

namespace jex {

class ShareImpl {
  public:
    virtual ~ShareImpl() = default;
    virtual void ShareWebpage(SharePlatform platform, const std::string& shareTitle,
                              const std::string& shareUrl, const std::string& shareDescribe) = 0;
    virtual void ShareImage(SharePlatform platform, const std::string& imageUrl) = 0;
};

}  // namespace jex
