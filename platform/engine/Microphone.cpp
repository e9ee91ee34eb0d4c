/*
 * Simulates a microphone by copying audio from an injected source into a clip as the unscaled
 * clock advances. Start makes the clip and hooks Pump into the engine's input stage; Pump works
 * out how many frames are due, reads them from the source and writes them into the clip. A single
 * Capture holds the state that the public methods and Pump share, so there is one device and one
 * capture at a time. SetSource has to come before Start, which otherwise finds no device.
 */
#include "platform/engine/Microphone.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>

#include "platform/engine/Asset.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Time.h"

namespace engine {

BufferMicrophoneSource::BufferMicrophoneSource(std::vector<float> samples, int channels, int maxFrequency)
    : samples_(std::move(samples)), channels_(channels), maxFrequency_(maxFrequency) {}

void BufferMicrophoneSource::Read(std::span<float> out, int) {
    for (float& v : out) v = next_ < samples_.size() ? samples_[next_++] : 0.0f;
}

ToneMicrophoneSource::ToneMicrophoneSource(double hz, float amplitude, int channels, int maxFrequency)
    : hz_(hz), amplitude_(amplitude), channels_(channels), maxFrequency_(maxFrequency) {}

void ToneMicrophoneSource::Read(std::span<float> out, int frequency) {
    // frame_ lives on between calls, so the wave goes on in phase from one block to the next.
    // Samples short of a whole frame are left as they were: with 2 channels and 5 samples, 4 are
    // written.
    for (std::size_t i = 0; i + channels_ <= out.size(); i += channels_, ++frame_) {
        double t = static_cast<double>(frame_) / frequency;
        float v = amplitude_ * static_cast<float>(std::sin(2 * std::numbers::pi * hz_ * t));
        std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(i), channels_, v);
    }
}

FileMicrophoneSource::FileMicrophoneSource(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw AudioClipError("cannot open " + file.string());
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    clip_ = AudioClip::Decode(std::move(bytes));
}

void FileMicrophoneSource::Read(std::span<float> out, int) {
    const auto& d = clip_->data();
    for (float& v : out) v = next_ < d.size() ? d[next_++] : 0.0f;
}

namespace {

struct Capture {
    std::unique_ptr<MicrophoneSource> source;
    bool hooked = false;
    bool recording = false;
    bool loop = false;
    Ref<AudioClip> buffer;
    int frequency = 0;
    double elapsed = 0;        // seconds captured so far
    std::int64_t written = 0;  // frames written so far
    std::vector<float> scratch;
};

void Pump();

// The reset is registered once, on first use. It leaves loop, frequency and scratch, which are set
// again before they are next read.
Capture& S() {
    static Capture s;
    static const bool registered = RegisterStaticReset([] {
        s.source.reset();
        s.hooked = false;  // the engine forgets its hooks in the same reset
        s.recording = false;
        s.buffer = {};
        s.elapsed = 0;
        s.written = 0;
    });
    (void)registered;
    return s;
}

// True only with a source in place, so callers may use S().source straight after it.
bool IsDevice(const std::string& device) {
    auto& s = S();
    return s.source && (device.empty() || device == s.source->deviceName());
}

void Pump() {
    auto& s = S();
    if (!s.recording) return;
    AudioClip* buf = s.buffer.get();
    if (!buf || !s.source) {
        s.recording = false;
        return;
    }
    s.elapsed += Time::unscaledDeltaTime();
    // Due frames come from the total time, not from this frame's delta, so rounding does not add
    // up. The small addend keeps a product such as 881.9999999 from losing a frame.
    std::int64_t due = static_cast<std::int64_t>(std::floor(s.elapsed * s.frequency + 1e-6));
    std::int64_t frames = due - s.written;
    const std::int64_t size = buf->samples();
    if (!s.loop) frames = std::min(frames, size - s.written);
    // More than a whole buffer in one frame (a stall) keeps only the last buffer's worth.
    std::int64_t skipped = std::max<std::int64_t>(0, frames - size);
    // Skipped frames count as written, though the source is not asked for them, so the position
    // keeps step with the clock. With a looping buffer of 100, 30 written and 350 due, 220 are
    // skipped and 100 go in from offset 250 % 100 = 50.
    s.written += skipped;
    frames -= skipped;
    if (frames > 0) {
        const int ch = buf->channels();
        s.scratch.assign(static_cast<std::size_t>(frames * ch), 0.0f);
        s.source->Read(s.scratch, s.frequency);
        buf->SetData(s.scratch, s.written % size);
        s.written += frames;
    }
    // Ends in the same step that fills the buffer, so GetPosition then gives 0, not the buffer's
    // length.
    if (!s.loop && s.written >= size) s.recording = false;
}

}  // namespace

void Microphone::SetSource(std::unique_ptr<MicrophoneSource> source) {
    auto& s = S();
    s.source = std::move(source);
    s.recording = false;
}

std::vector<std::string> Microphone::devices() {
    auto& s = S();
    if (!s.source) return {};
    return {s.source->deviceName()};
}

void Microphone::GetDeviceCaps(const std::string& device, int& minFreq, int& maxFreq) {
    if (!IsDevice(device)) return;
    minFreq = S().source->minFrequency();
    maxFreq = S().source->maxFrequency();
}

AudioClip* Microphone::Start(const std::string& device, bool loop, int lengthSec, int frequency) {
    auto& s = S();
    if (!IsDevice(device)) {
        Log::Error("Microphone: no device " + (device.empty() ? std::string("(default)") : device));
        return nullptr;
    }
    // The new clip is made before the old one is touched, so a failure here leaves a running
    // capture as it was.
    std::unique_ptr<AudioClip> clip;
    try {
        clip = AudioClip::Create("Microphone", static_cast<std::int64_t>(lengthSec) * frequency,
                                 s.source->channels(), frequency);
    } catch (const AudioClipError& e) {
        Log::Error(std::string("Microphone: no capture buffer: ") + e.what());
        return nullptr;
    }
    if (s.buffer) ReleaseAsset(s.buffer.get());
    if (!s.hooked) {
        Engine::AddHook(Engine::Stage::Input, &Pump);
        s.hooked = true;
    }
    s.buffer = Ref<AudioClip>(AdoptAsset(std::move(clip)));
    s.recording = true;
    s.loop = loop;
    s.frequency = frequency;
    s.elapsed = 0;
    s.written = 0;
    return s.buffer.get();
}

void Microphone::End(const std::string& device) {
    if (IsDevice(device)) S().recording = false;
}

bool Microphone::IsRecording(const std::string& device) {
    return IsDevice(device) && S().recording;
}

int Microphone::GetPosition(const std::string& device) {
    auto& s = S();
    if (!IsDevice(device) || !s.recording || !s.buffer) return 0;
    return static_cast<int>(s.written % s.buffer->samples());
}

}  // namespace engine
