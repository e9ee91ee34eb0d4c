#pragma once
// The microphone: capture into a clip used as a buffer, fed by an injected source (a test buffer, a
// WAV file or a generator). Without a source there is no device.
//
//   Microphone::SetSource(std::make_unique<ToneMicrophoneSource>(440.0, 0.5f));
//   int minF, maxF;
//   Microphone::GetDeviceCaps("", minF, maxF);
//   AudioClip* buf = Microphone::Start("", true, 1, maxF);   // a looping buffer of one second
//   ... frames pass: Microphone::GetPosition("") moves on with the unscaled clock
//   Microphone::End("");
//
// Capture runs in the input step of each frame: the frame's unscaled time at the capture's frequency
// is read from the source into the buffer, wrapping round its end when it loops and ending the
// capture at the end otherwise.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/AudioClip.h"

namespace engine {

// What the microphone hears.
class MicrophoneSource {
  public:
    virtual ~MicrophoneSource() = default;
    virtual std::string deviceName() const { return "Microphone"; }
    virtual int channels() const { return 1; }
    // The supported range; 0 and 0 for a device that reports none (any frequency).
    virtual int minFrequency() const { return 0; }
    virtual int maxFrequency() const { return 0; }
    // The next out.size() / channels() frames at frequency, interleaved.
    virtual void Read(std::span<float> out, int frequency) = 0;
};

// Plays its samples once at whatever frequency it is read, then silence.
class BufferMicrophoneSource : public MicrophoneSource {
  public:
    BufferMicrophoneSource(std::vector<float> samples, int channels = 1, int maxFrequency = 44100);
    int channels() const override { return channels_; }
    int maxFrequency() const override { return maxFrequency_; }
    void Read(std::span<float> out, int frequency) override;

  private:
    std::vector<float> samples_;
    int channels_;
    int maxFrequency_;
    std::size_t next_ = 0;
};

// A sine wave of hz at amplitude on every channel.
class ToneMicrophoneSource : public MicrophoneSource {
  public:
    ToneMicrophoneSource(double hz, float amplitude, int channels = 1, int maxFrequency = 44100);
    int channels() const override { return channels_; }
    int maxFrequency() const override { return maxFrequency_; }
    void Read(std::span<float> out, int frequency) override;

  private:
    double hz_;
    float amplitude_;
    int channels_;
    int maxFrequency_;
    std::uint64_t frame_ = 0;
};

// The samples of a WAV (or Ogg) file, played once at its own frequency (the device's only one), then
// silence. Throws AudioClipError for a file that does not read.
class FileMicrophoneSource : public MicrophoneSource {
  public:
    explicit FileMicrophoneSource(const std::filesystem::path& file);
    int channels() const override { return clip_->channels(); }
    int minFrequency() const override { return clip_->frequency(); }
    int maxFrequency() const override { return clip_->frequency(); }
    void Read(std::span<float> out, int frequency) override;

  private:
    std::unique_ptr<AudioClip> clip_;
    std::size_t next_ = 0;
};

class Microphone {
  public:
    // The injected device; null removes it. Reset between tests (no device).
    static void SetSource(std::unique_ptr<MicrophoneSource> source);
    static std::vector<std::string> devices();
    // A device name of "" is the default device. Nothing is changed for a device that is not there.
    static void GetDeviceCaps(const std::string& device, int& minFreq, int& maxFreq);
    // Starts capturing into a new clip "Microphone" of lengthSec seconds at frequency (an asset: it
    // lives until released, which a new Start does for the previous one) and returns it; null (and a
    // log line) when there is no such device or the buffer would be outside a clip's limits.
    static AudioClip* Start(const std::string& device, bool loop, int lengthSec, int frequency);
    static void End(const std::string& device);
    static bool IsRecording(const std::string& device);
    // The frame of the buffer the capture will write next; 0 when not capturing.
    static int GetPosition(const std::string& device);
};

}  // namespace engine
