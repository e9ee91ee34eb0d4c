#pragma once
// The services that only the phone's native side offers: downloading a new application package and
// its progress, the Wi-Fi state, speech recognition and the device's identifier. NativeManager
// forwards to one implementation: NativeAndroid on the phone, NativeEditor without one.
#include <cstdint>
#include <string>

namespace jex {

class NativeAbstract {
  public:
    virtual ~NativeAbstract() = default;
    // apkSize is the size as display text ("85.0M").
    virtual void DownloadAPK(const std::string& url, const std::string& apkSize) = 0;
    // 0 to 100 while the download runs, or a negative code (-300 paused, -1 cancelled).
    virtual std::int32_t DownloadAPKProgress() = 0;
    virtual bool isWifi() = 0;
    virtual void InitSpeech(const std::string& appID) = 0;
    virtual void StartRecognize() = 0;
    virtual void StopRecognize() = 0;
    virtual std::string GetUniqueIdentifier() = 0;
};

}  // namespace jex
