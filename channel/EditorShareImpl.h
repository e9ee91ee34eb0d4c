#pragma once
// The share adapter for runs without a phone: every share says so in the engine's log and succeeds
// at once through the share manager. No build makes it.
#include "channel/ShareImpl.h"

namespace jex {

class EditorShareImpl : public ShareImpl {
  public:
    void ShareWebpage(SharePlatform platform, const std::string&, const std::string&,
                      const std::string&) override;
    void ShareImage(SharePlatform platform, const std::string&) override;

  private:
    static void Succeed(SharePlatform platform);
};

}  // namespace jex
