#pragma once
// The native bridge on the persistent root: the script-backed component with the module
// "game.LuaNativeManager" that forwards each request to the phone's implementation of the native
// services, and turns the platform message "SpeechResult" into a call of its script.
//
// It is the one script-backed component that may be made before the script host is ready: the
// start-up reads Instance on the application-update road, which may come before the scripts. Made
// then, it loads no scene and no module, and attaches its module right after "main" has run (the
// Lua manager itself may not exist yet when Instance is first read). Made while the host is ready,
// it attaches at creation like every other one.
#include <memory>
#include <string>

#include "script/NativeAbstract.h"
#include "script/ScriptBehaviourBase.h"

namespace jex {

class NativeManager : public ScriptBehaviour {
    JEX_COMPONENT(NativeManager)
  public:
    static constexpr const char* kModule = "game.LuaNativeManager";
    static constexpr const char* kSpeechResult = "SpeechResult";

    NativeManager();

    // The manager on the root, added when missing; null once the root has been destroyed.
    static NativeManager* Instance();

    void Init() {}
    void DownloadAPK(const std::string& url, const std::string& apkSize);
    std::int32_t GetDownloadApkProgress();
    bool isWifi();
    std::string GetUniqueIdentifier();
    void InitSpeech(const std::string& appID);
    void StartRecognize();
    void StopRecognize();
    // The receiver of the platform message "SpeechResult": calls the script's "SpeechResult" with
    // the recognised text.
    void SpeechResult(const std::string& args);

    // The implementation in use (mNativeObj); made at creation.
    NativeAbstract* nativeObj() const { return mNativeObj.get(); }

  protected:
    void OnCreate() override;
    void OnDestroy() override;

  private:
    NativeAbstract& Native();
    void AttachWhenReady();

    std::unique_ptr<NativeAbstract> mNativeObj;
    int readyHandler_ = 0;  // the MainHasRun handler while it waits for the scripts
};

}  // namespace jex
