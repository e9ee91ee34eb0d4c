#pragma once
// The phone's implementation of the native services: a thin layer over the engine's bridge to Java.
// It holds the current activity and the app's speech object, either of which may be missing; every
// call without its object degrades (false, 0 or nothing) and none throws for it. An exception that a
// Java call raises itself reaches the caller.
#include "platform/java/JavaObject.h"
#include "script/NativeAbstract.h"

namespace jex {

class NativeAndroid : public NativeAbstract {
  public:
    // Gets the speech object from the speech class's static "instance", then the current activity
    // from the player class's static "currentActivity". An exception ends the set-up where it is
    // thrown (without the speech class the activity is not fetched either) and is logged as
    // "{0} Exception caught.".
    NativeAndroid();

    void DownloadAPK(const std::string& url, const std::string& apkSize) override;
    std::int32_t DownloadAPKProgress() override;
    bool isWifi() override;
    void InitSpeech(const std::string& appID) override;
    void StartRecognize() override;
    void StopRecognize() override;
    std::string GetUniqueIdentifier() override;
    // Asks the activity to crash, to try the crash reporter; nothing in the system calls it.
    void testJavaCrash();

    // The current activity and the speech object; null when the set-up did not get them.
    const jexjava::JavaObject& nativeObj() const { return m_nativeObj; }
    const jexjava::JavaObject& speechObj() const { return mSpeechObj; }

  private:
    jexjava::JavaObject m_nativeObj;
    jexjava::JavaObject mSpeechObj;
};

}  // namespace jex
