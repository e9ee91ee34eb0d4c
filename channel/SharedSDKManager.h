#pragma once
// The share manager: the script-backed component on the persistent root (module
// "game.share.LuaShareManager") through which the scripts share web pages and images to WeChat and
// QQ, over the build's share adapter. The outcome comes back as the platform message "ShareSuccess"
// or "ShareFail" with the platform's name, which reaches the script under the same name.
#include <memory>
#include <string>

#include "channel/ShareImpl.h"
#include "script/ScriptBehaviourBase.h"

namespace jex {

class SharedSDKManager : public ScriptBehaviourBase {
    JEX_COMPONENT(SharedSDKManager)
  public:
    static constexpr const char* kModule = "game.share.LuaShareManager";

    SharedSDKManager();

    // The manager on the root, added when missing; null once the root has been destroyed.
    static SharedSDKManager* Instance();

    void Init() {}
    // Each does nothing without an adapter.
    void ShareWebpage(SharePlatform platform, const std::string& shareTitle, const std::string& shareUrl,
                      const std::string& shareDescribe);
    void ShareImage(SharePlatform platform, const std::string& imgUrl);

    // Answers (platform messages, and callable by scripts): the script's function of the same name.
    void ShareSuccess(const std::string& platform);
    void ShareFail(const std::string& platform);

    // The build's adapter (shareImpl); null until the manager's creation is over.
    ShareImpl* GetShareImpl() const { return shareImpl.get(); }

  protected:
    void OnCreate() override;

    std::unique_ptr<ShareImpl> shareImpl;
};

}  // namespace jex
