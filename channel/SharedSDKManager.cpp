/*
 * Carries share requests from the scripts to the adapter and the outcomes back. A request goes
 * straight on through shareImpl; its outcome arrives as a platform message, which the constructor
 * has tied to a method that calls into the script.
 */
#include "channel/SharedSDKManager.h"

#include <functional>

#include "channel/AndroidShareImpl.h"
#include "script/JexSingleton.h"

namespace jex {

JEX_DEFINE_COMPONENT(SharedSDKManager, ScriptBehaviourBase, "SharedSDKManager", nullptr)

SharedSDKManager::SharedSDKManager() {
    using Text = std::function<void(const std::string&)>;
    DeclareMessage("ShareSuccess", Text([this](const std::string& s) { ShareSuccess(s); }));
    DeclareMessage("ShareFail", Text([this](const std::string& s) { ShareFail(s); }));
}

SharedSDKManager* SharedSDKManager::Instance() {
    return JexSingleton::GetSingleTon<SharedSDKManager>();
}

void SharedSDKManager::OnCreate() {
    // The base's OnCreate starts the script, so the module name has to be in place before it runs.
    m_LuaClassName = kModule;
    ScriptBehaviourBase::OnCreate();
    // Only after the script's start: a share it asks for from there finds no adapter yet.
    shareImpl = std::make_unique<AndroidShareImpl>();
}

void SharedSDKManager::ShareWebpage(SharePlatform platform, const std::string& shareTitle,
                                    const std::string& shareUrl, const std::string& shareDescribe) {
    // A request dropped for want of an adapter gets no answer either: neither ShareSuccess nor
    // ShareFail follows from it.
    if (shareImpl) shareImpl->ShareWebpage(platform, shareTitle, shareUrl, shareDescribe);
}

void SharedSDKManager::ShareImage(SharePlatform platform, const std::string& imgUrl) {
    if (shareImpl) shareImpl->ShareImage(platform, imgUrl);
}

void SharedSDKManager::ShareSuccess(const std::string& platform) {
    CallMethod("ShareSuccess", platform);
}

void SharedSDKManager::ShareFail(const std::string& platform) {
    CallMethod("ShareFail", platform);
}

}  // namespace jex
