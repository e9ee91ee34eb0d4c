#pragma once
// Chat voice: records from the default microphone, codes the recording with Speex narrowband into
// the voice file <persistent>/iat.mp3 (raw Speex, whatever its name says: the concatenated output of
// each block's two frames, no header), uploads that file as an HTTP form, and makes clips of
// downloaded voice data. A component on the persistent root.
//
//   auto* mic = MicrophoneManager::Instance();
//   mic->RecordStart();
//   ... frames pass ...
//   int size = mic->RecordEnd();   // 7,056 for each block of 1,764 captured samples
//   mic->UploadRecord(url, roleId, rand, code, [](const std::string& answer) { ... });
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/SpeexCodec.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/SceneObject.h"

namespace jex {

class MicrophoneManager : public engine::Component {
    JEX_COMPONENT(MicrophoneManager)
  public:
    static constexpr int samplingRate = 44100;
    static constexpr int targetSamplingRate = 8000;
    static constexpr int targetSamplingSize = 320;
    static constexpr int loopTime = 1;
    static constexpr int recordSampleSize = 1764;
    static constexpr std::int32_t kBlockSize = 4 * recordSampleSize;  // what each block adds to the size
    static constexpr const char* kVoiceFileName = "iat.mp3";
    // A voice message longer than this (ten minutes at 8,000 Hz) is refused before it is decoded.
    static constexpr std::int64_t kMaxDecodedSamples = 600ll * targetSamplingRate;

    // The manager on the persistent root, added when missing; null once the root has been destroyed.
    static MicrophoneManager* Instance();

    void RecordStart();
    std::int32_t RecordEnd();
    int GetChannels() const;
    // callback, when given, gets the answer's text, or the transfer's error text.
    void UploadRecord(const std::string& url, const std::string& roleid, const std::string& rand,
                      const std::string& code, std::function<void(const std::string&)> callback);
    // A new clip "chat" (an asset, released by whoever made it play) of sampleSize samples per
    // channel at 8,000 Hz holding the decoded data from its start, silence after. Throws
    // VoiceDataError for missing data, a sampleSize too small for the data or beyond the limit, and
    // damaged data; std::invalid_argument for a channel count outside a clip's.
    static engine::AudioClip* DecodeRecord(const std::vector<std::uint8_t>& encodeData, int sampleSize,
                                           int channels);

    // <persistent>/iat.mp3.
    static std::string VoiceFilePath();

    engine::AudioSource* recordAudio() const { return recordAudio_.get(); }
    const std::vector<std::uint8_t>& encodeBufList() const { return encodeBufList_; }
    std::int32_t totalSampleSize() const { return totalSampleSize_; }

  protected:
    void OnCreate() override;

  private:
    void ReadBlocks();
    void ReadBlock();
    engine::Routine Upload(std::string url, std::string roleid, std::string rand, std::string code,
                           std::function<void(const std::string&)> callback);

    engine::Ref<engine::AudioSource> recordAudio_;
    std::vector<float> sampleBuffer_;
    std::int64_t sampleIndex_ = 0;
    std::int64_t lastSamplePos_ = 0;
    std::vector<std::uint8_t> encodeBufList_;
    std::int32_t totalSampleSize_ = 0;
    std::unique_ptr<SpeexEncoder> speexEncoder_;
    std::unique_ptr<SpeexDecoder> speexDecoder_;
};

}  // namespace jex
