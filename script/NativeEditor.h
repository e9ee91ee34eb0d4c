#pragma once
// The native services without a phone: on Wi-Fi, no download, no speech, and the engine's device
// identifier. The phone's build never makes one; it serves where there is no Java side at all.
#include "script/NativeAbstract.h"

namespace jex {

class NativeEditor : public NativeAbstract {
  public:
    void DownloadAPK(const std::string&, const std::string&) override {}
    std::int32_t DownloadAPKProgress() override { return 0; }
    bool isWifi() override { return true; }
    void InitSpeech(const std::string&) override {}
    void StartRecognize() override {}
    void StopRecognize() override {}
    std::string GetUniqueIdentifier() override;
};

}  // namespace jex
