#pragma once
// The share adapter of the phone: the app's Java class ShareUtil (build::kShareClass). Its object is
// made by the constructor, then replaced by the class's shared "instance", which is told the content
// server's domain of the packaged configuration. A step that throws is logged once and the object
// stays as far as it got; without an object every share does nothing.
#include "channel/ShareImpl.h"
#include "platform/java/JavaObject.h"

namespace jex {

class AndroidShareImpl : public ShareImpl {
  public:
    AndroidShareImpl();

    // Java "shareWebpage" (the platform's number, title, url, description).
    void ShareWebpage(SharePlatform platform, const std::string& shareTitle, const std::string& shareUrl,
                      const std::string& shareDescribe) override;
    // Java "shareImage" (the platform's number, image url).
    void ShareImage(SharePlatform platform, const std::string& imageUrl) override;

    const jexjava::JavaObject& shareUtil() const { return shareUtil_; }

  private:
    jexjava::JavaObject shareUtil_;
};

}  // namespace jex
