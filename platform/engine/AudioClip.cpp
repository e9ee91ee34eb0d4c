/*
 * Builds clips either silent from given sizes or from an encoded file that libsndfile reads out of
 * memory. Decode opens the file once to check its header against the limits, and LoadAudioData
 * opens it again to decode the samples. The sample vector is either empty or exactly frames x
 * channels floats long, and SetData and GetData tell a loaded clip by that size. A clip that keeps
 * its encoded bytes can drop its samples and decode them again.
 */
#include "platform/engine/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// libsndfile reads the encoded file from memory through these.
struct MemoryFile {
    std::span<const std::uint8_t> bytes;
    sf_count_t pos = 0;
};

sf_count_t VLength(void* user) {
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}
sf_count_t VSeek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    sf_count_t size = static_cast<sf_count_t>(f->bytes.size());
    sf_count_t base = whence == SEEK_CUR ? f->pos : whence == SEEK_END ? size : 0;
    // A seek past either end stops at that end, so pos stays within 0 to size and VRead's
    // remaining count cannot go negative.
    f->pos = std::clamp<sf_count_t>(base + offset, 0, size);
    return f->pos;
}
sf_count_t VRead(void* ptr, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    sf_count_t n = std::clamp<sf_count_t>(static_cast<sf_count_t>(f->bytes.size()) - f->pos, 0, count);
    if (n > 0) std::memcpy(ptr, f->bytes.data() + f->pos, static_cast<std::size_t>(n));
    f->pos += n;
    return n;
}
sf_count_t VWrite(const void*, sf_count_t, void*) {
    return 0;
}
sf_count_t VTell(void* user) {
    return static_cast<MemoryFile*>(user)->pos;
}

class SoundFile {
  public:
    // libsndfile keeps the address of mem_ for its callbacks, so the object must stay where it is;
    // the deleted copies ensure that. When opening fails the destructor does not run, and there is
    // no handle to close.
    explicit SoundFile(std::span<const std::uint8_t> bytes) : mem_{bytes} {
        SF_VIRTUAL_IO io{&VLength, &VSeek, &VRead, &VWrite, &VTell};
        file_ = sf_open_virtual(&io, SFM_READ, &info_, &mem_);
        if (!file_)
            throw AudioClipError(std::string("the audio file does not read: ") + sf_strerror(nullptr));
    }
    ~SoundFile() { sf_close(file_); }
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    const SF_INFO& info() const { return info_; }
    // Frames read into out, which holds frames x channels floats.
    sf_count_t ReadFrames(float* out, sf_count_t frames) { return sf_readf_float(file_, out, frames); }

  private:
    MemoryFile mem_;
    // Zeroed because libsndfile expects the format field to be 0 when it opens a file for reading.
    SF_INFO info_{};
    SNDFILE* file_ = nullptr;
};

void CheckSize(std::int64_t samples, int channels, int frequency) {
    if (channels < 1 || channels > AudioClip::kMaxChannels)
        throw AudioClipError("a clip has 1 to " + std::to_string(AudioClip::kMaxChannels) +
                             " channels, not " + std::to_string(channels));
    if (frequency < 1 || frequency > AudioClip::kMaxFrequency)
        throw AudioClipError("a clip's frequency is 1 to " + std::to_string(AudioClip::kMaxFrequency) +
                             " Hz, not " + std::to_string(frequency));
    // The limit counts values over all channels, not frames: 64 << 20 is 67,108,864, so a stereo
    // clip may have 33,554,432 frames.
    if (samples < 1 || samples * channels > AudioClip::kMaxSamples)
        throw AudioClipError("a clip holds 1 to " + std::to_string(AudioClip::kMaxSamples) +
                             " samples, not " + std::to_string(samples) + " x " + std::to_string(channels));
}

}  // namespace

// Allocates no samples, yet loadState_ starts as Loaded: Create must fill data_ and Decode must
// reset the state.
AudioClip::AudioClip(std::int64_t samples, int channels, int frequency)
    : samples_(samples), channels_(channels), frequency_(frequency) {}

std::unique_ptr<AudioClip> AudioClip::Create(std::string name, std::int64_t samples, int channels,
                                             int frequency) {
    CheckSize(samples, channels, frequency);
    std::unique_ptr<AudioClip> clip(new AudioClip(samples, channels, frequency));
    clip->data_.assign(static_cast<std::size_t>(samples * channels), 0.0f);
    clip->setName(std::move(name));
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::Decode(std::vector<std::uint8_t> encoded, bool preload) {
    std::int64_t frames;
    int channels, frequency;
    {
        // The inner scope closes the reader, which only views encoded, before those bytes are
        // moved into the clip.
        SoundFile f(encoded);
        frames = f.info().frames;
        channels = f.info().channels;
        frequency = f.info().samplerate;
        CheckSize(frames, channels, frequency);
    }
    std::unique_ptr<AudioClip> clip(new AudioClip(frames, channels, frequency));
    clip->encoded_ = std::move(encoded);
    clip->preloadAudioData_ = preload;
    // Without this the default Loaded state would make LoadAudioData return true at once with no
    // samples decoded.
    clip->loadState_ = AudioDataLoadState::Unloaded;
    if (preload) {
        if (!clip->LoadAudioData()) throw AudioClipError("the audio file's samples do not read");
        // Besides freeing memory, an empty encoded_ is what tells UnloadAudioData that the samples
        // could not be decoded again.
        clip->encoded_.clear();
        clip->encoded_.shrink_to_fit();
    }
    return clip;
}

// A Failed clip is tried again on the next call. Samples are decoded into a local vector first, so
// data_ changes only on success.
bool AudioClip::LoadAudioData() {
    if (loadState_ == AudioDataLoadState::Loaded) return true;
    try {
        SoundFile f(encoded_);
        // The sizes fixed at construction must still match, since the buffer and all offsets are
        // computed from them. The throw is caught below and becomes Failed.
        if (f.info().frames != samples_ || f.info().channels != channels_) throw AudioClipError("changed");
        std::vector<float> d(static_cast<std::size_t>(samples_ * channels_), 0.0f);
        // A file whose header announced more frames than it holds leaves silence at the end.
        f.ReadFrames(d.data(), samples_);
        data_ = std::move(d);
        loadState_ = AudioDataLoadState::Loaded;
        return true;
    } catch (const AudioClipError&) {
        loadState_ = AudioDataLoadState::Failed;
        return false;
    }
}

// Anything SetData wrote is lost here, because the next load decodes the file afresh.
bool AudioClip::UnloadAudioData() {
    if (encoded_.empty()) return false;  // made clips and preloaded ones keep their samples
    data_.clear();
    data_.shrink_to_fit();
    loadState_ = AudioDataLoadState::Unloaded;
    return true;
}

bool AudioClip::SetData(std::span<const float> in, std::int64_t offsetSamples) {
    const std::size_t total = static_cast<std::size_t>(samples_ * channels_);
    // The second test refuses a clip whose samples are not loaded.
    if (in.size() > total || data_.size() != total) return false;
    // The double modulo brings negative offsets into range too: with 10 stereo frames, offset -1
    // becomes frame 9, so writing starts at index 18 of 20 and goes on at 0 after index 19.
    std::size_t at = static_cast<std::size_t>(((offsetSamples % samples_) + samples_) % samples_) * channels_;
    for (float v : in) {
        data_[at] = v;
        if (++at == total) at = 0;
    }
    return true;
}

bool AudioClip::GetData(std::span<float> out, std::int64_t offsetSamples) const {
    const std::size_t total = static_cast<std::size_t>(samples_ * channels_);
    if (out.size() > total) return false;
    // An unloaded clip reads as zeros and still counts as success.
    if (data_.size() != total) {
        std::fill(out.begin(), out.end(), 0.0f);
        return true;
    }
    std::size_t at = static_cast<std::size_t>(((offsetSamples % samples_) + samples_) % samples_) * channels_;
    for (float& v : out) {
        v = data_[at];
        if (++at == total) at = 0;
    }
    return true;
}

}  // namespace engine
