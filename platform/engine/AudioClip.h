#pragma once
// An audio clip: float samples, interleaved by channel, at a frequency. Bundles hold clips as WAV or
// Ogg Vorbis files (asset kind "audio"), decoded with libsndfile; code makes clips of its own with
// Create (a microphone's capture buffer, a decoded voice message).
//
//   AudioClip* clip = AdoptAsset(AudioClip::Create("chat", 8000, 1, 8000));
//   clip->SetData(floats, 0);
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Object.h"

namespace engine {

class AudioClipError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class AudioDataLoadState { Unloaded, Loading, Loaded, Failed };

class AudioClip : public Object {
  public:
    static constexpr const char* kTypeName = "Engine.AudioClip";
    // Far above any clip of a phone game (an hour of stereo at 48 kHz is 173 million samples); an
    // encoded file announcing more is refused before its samples are allocated.
    static constexpr std::int64_t kMaxSamples = 64ll << 20;
    static constexpr int kMaxChannels = 8;
    static constexpr int kMaxFrequency = 192000;

    // A silent clip of samples frames. Throws AudioClipError for sizes outside the limits above (no
    // sample, no channel or no frequency among them).
    static std::unique_ptr<AudioClip> Create(std::string name, std::int64_t samples, int channels,
                                             int frequency);
    // The clip of a WAV or Ogg Vorbis file; throws AudioClipError for bytes libsndfile cannot read or
    // a clip beyond the limits. Without preload only the file's header is read now: the clip keeps the
    // file and decodes its samples at LoadAudioData.
    static std::unique_ptr<AudioClip> Decode(std::vector<std::uint8_t> encoded, bool preload = true);

    // Frames (samples per channel).
    std::int64_t samples() const { return samples_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Seconds.
    double length() const { return static_cast<double>(samples_) / frequency_; }

    // Copies data (interleaved) into the clip from frame offset on, wrapping round its end as a
    // looping buffer does; false (and nothing copied) when data is longer than the clip.
    bool SetData(std::span<const float> data, std::int64_t offsetSamples);
    // Fills out (interleaved) from frame offset on, wrapping round the end; false when out is longer
    // than the clip.
    bool GetData(std::span<float> out, std::int64_t offsetSamples) const;
    const std::vector<float>& data() const { return data_; }

    // Whether the clip's samples load with the clip itself (always so for made clips). Those of a
    // clip that does not are decoded by LoadAudioData and dropped again by UnloadAudioData (a made
    // clip keeps its own); decoding here is synchronous, so Loading is never seen. Until loaded the
    // clip reads as silence.
    bool preloadAudioData() const { return preloadAudioData_; }
    AudioDataLoadState loadState() const { return loadState_; }
    bool LoadAudioData();
    bool UnloadAudioData();

  private:
    AudioClip(std::int64_t samples, int channels, int frequency);

    std::vector<std::uint8_t> encoded_;  // kept only for a clip that is not preloaded

    std::int64_t samples_;
    int channels_;
    int frequency_;
    std::vector<float> data_;
    bool preloadAudioData_ = true;
    AudioDataLoadState loadState_ = AudioDataLoadState::Loaded;
};

}  // namespace engine
