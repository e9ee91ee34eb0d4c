/*
 * Records speech from the microphone, encodes it block by block with Speex, stores the bytes as
 * the voice file, uploads that file and decodes voice bytes into a clip. RecordStart resets the
 * counters and the encoded list, ReadBlocks drains the looping recording buffer while it fills,
 * and RecordEnd drains it a last time before stopping the device and writing the file. The upload
 * reads the file and not the list, so it sends what the last successful write left. Decoding needs
 * no recording and shares only the decoder with the manager.
 */
#include "audio/MicrophoneManager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include "audio/SoundManager.h"
#include "foundation/JexDebug.h"
#include "platform/engine/Application.h"
#include "platform/engine/Asset.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Log.h"
#include "platform/engine/Microphone.h"
#include "platform/engine/UniqueFd.h"
#include "platform/engine/WebRequest.h"
#include "script/JexSingleton.h"

namespace jex {

JEX_DEFINE_COMPONENT(MicrophoneManager, engine::Component, "MicrophoneManager", nullptr)

namespace {
// The voice file's bytes; nothing when it is missing, or is no regular file of its own (a link
// planted in its place is never followed).
std::optional<std::vector<std::uint8_t>> ReadVoiceFile(const std::string& path) {
    engine::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd) return std::nullopt;
    // Checks the open descriptor and not the path, so the file tested is the very one read below.
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        // A signal can interrupt a read before any data arrives; that is no error, so it is tried
        // again. Other errors drop the bytes read so far, and a partial file is never returned.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}
}  // namespace

MicrophoneManager* MicrophoneManager::Instance() {
    return JexSingleton::GetSingleTon<MicrophoneManager>();
}

std::string MicrophoneManager::VoiceFilePath() {
    return engine::Application::persistentDataPath() + "/" + kVoiceFileName;
}

void MicrophoneManager::OnCreate() {
    auto* a = sceneObject()->AddComponent<engine::AudioSource>();
    a->playOnAwake = false;
    recordAudio_ = a;
    speexEncoder_ = std::make_unique<SpeexEncoder>();
    speexDecoder_ = std::make_unique<SpeexDecoder>();
}

void MicrophoneManager::RecordStart() {
    SoundManager::PauseMusic();
    encodeBufList_.clear();
    sampleIndex_ = 0;
    lastSamplePos_ = 0;
    totalSampleSize_ = 0;
    int minFreq = 0, maxFreq = 0;
    engine::Microphone::GetDeviceCaps("", minFreq, maxFreq);
    if (maxFreq < 1) maxFreq = samplingRate;
    // The recording loops, so the device overwrites old samples; ReadBlocks has to take them
    // before that happens.
    engine::AudioClip* buffer = engine::Microphone::Start("", true, loopTime, maxFreq);
    if (recordAudio_) recordAudio_->clip = buffer;
    sampleBuffer_.assign(recordSampleSize, 0.0f);
}

void MicrophoneManager::ReadBlocks() {
    if (!engine::Microphone::IsRecording("")) return;
    std::int64_t p = engine::Microphone::GetPosition("");
    // A position behind the last one means the recording has wrapped: the blocks up to
    // samplingRate are read first, then reading restarts at 0. A full lap between two calls can't
    // be told from the position, so calls must come more often than the buffer loops.
    if (p < lastSamplePos_) {
        while (sampleIndex_ < samplingRate) ReadBlock();
        sampleIndex_ = 0;
    }
    // The loop below takes whole blocks only. With a started block the rest waits for the next
    // call, and what is still incomplete at RecordEnd is left out.
    lastSamplePos_ = p;
    while (sampleIndex_ + recordSampleSize <= p) ReadBlock();
}

void MicrophoneManager::ReadBlock() {
    engine::AudioClip* buffer = recordAudio_ ? recordAudio_->clip.get() : nullptr;
    // A block that can't be read becomes silence, so the recording keeps its length.
    if (!buffer || !buffer->GetData(sampleBuffer_, sampleIndex_))
        std::fill(sampleBuffer_.begin(), sampleBuffer_.end(), 0.0f);
    std::int16_t values[targetSamplingSize];
    for (int i = 0; i < targetSamplingSize; ++i) {
        // Plain decimation, in single precision in this order, as the recordings already stored were made.
        int at = static_cast<int>(1.0f / targetSamplingSize * static_cast<float>(i) * recordSampleSize);
        // The clamp comes before the cast because converting a float outside the range of int16 is
        // undefined. 1.0 gives 32767, and 1.5 is held there too.
        float v = std::clamp(sampleBuffer_[static_cast<std::size_t>(at)] * 32767.0f, -32768.0f, 32767.0f);
        values[i] = static_cast<std::int16_t>(v);
    }
    // Moves on even after a failed read; the loops in ReadBlocks end only because of this step.
    sampleIndex_ += recordSampleSize;
    std::vector<std::uint8_t> out(kBlockSize);
    std::size_t n = speexEncoder_->Encode(values, out);
    if (n > 0)
        encodeBufList_.insert(encodeBufList_.end(), out.begin(),
                              out.begin() + static_cast<std::ptrdiff_t>(n));
    // Adds the fixed block size whatever n is, so the total follows the blocks read, not the bytes
    // stored.
    totalSampleSize_ += kBlockSize;
}

std::int32_t MicrophoneManager::RecordEnd() {
    SoundManager::UnPauseMusic();
    // Must come before End, since ReadBlocks does nothing once the recording has stopped.
    ReadBlocks();
    if (!engine::Microphone::IsRecording("")) return 0;
    engine::Microphone::End("");
    // With nothing encoded, an earlier voice file stays as it is. A failed write is logged, and
    // the total is still returned.
    if (!encodeBufList_.empty()) {
        try {
            std::filesystem::create_directories(engine::Application::persistentDataPath());
            engine::WriteFileAtomic(VoiceFilePath(), encodeBufList_);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("The voice file is not written: ") + e.what());
        }
    }
    return totalSampleSize_;
}

int MicrophoneManager::GetChannels() const {
    engine::AudioClip* c = recordAudio_ ? recordAudio_->clip.get() : nullptr;
    // Answers 2 while there is no clip, as before the first RecordStart.
    return c ? c->channels() : 2;
}

void MicrophoneManager::UploadRecord(const std::string& url, const std::string& roleid,
                                     const std::string& rand, const std::string& code,
                                     std::function<void(const std::string&)> callback) {
    std::error_code ec;
    // symlink_status looks at the link itself, so even a dangling link counts as present here and
    // is refused later by ReadVoiceFile. A missing file ends with a log line and no callback.
    if (!std::filesystem::exists(std::filesystem::symlink_status(VoiceFilePath(), ec))) {
        engine::Log::Info("UploadRecord fail. missing iat.mp3");
        return;
    }
    StartRoutine(Upload(url, roleid, rand, code, std::move(callback)), "MicrophoneManager.UploadRecord");
}

// Takes its arguments by value: the coroutine can outlive the call in UploadRecord, whose
// references may be gone after co_await.
engine::Routine MicrophoneManager::Upload(std::string url, std::string roleid, std::string rand,
                                          std::string code,
                                          std::function<void(const std::string&)> callback) {
    auto bytes = ReadVoiceFile(VoiceFilePath());
    if (!bytes) {
        engine::Log::Info("UploadRecord fail. missing iat.mp3");
        co_return;
    }
    engine::WebForm form;
    form.AddField("id", roleid);
    form.AddField("rand", rand);
    form.AddField("code", code);
    form.AddBinaryData("audio", std::move(*bytes), kVoiceFileName, "audio/mp3");
    auto req = engine::WebRequest::Post(url, form);
    co_await req->Send();
    // The callback gets one string either way, the reply's text or the error's.
    if (!req->error()) {
        std::string text = req->text();
        JexDebug::Log(text);
        if (callback) callback(text);
    } else {
        engine::Log::Warning(*req->error());
        if (callback) callback(*req->error());
    }
}

engine::AudioClip* MicrophoneManager::DecodeRecord(const std::vector<std::uint8_t>& encodeData,
                                                   int sampleSize, int channels) {
    if (encodeData.empty()) throw VoiceDataError("no voice data");
    // Checked before the buffer below is allocated, because sampleSize sets its length.
    if (sampleSize < 1 || sampleSize > kMaxDecodedSamples)
        throw VoiceDataError("a voice message holds 1 to " + std::to_string(kMaxDecodedSamples) +
                             " samples, not " + std::to_string(sampleSize));
    if (channels < 1 || channels > engine::AudioClip::kMaxChannels)
        throw std::invalid_argument("a voice message has 1 to " +
                                    std::to_string(engine::AudioClip::kMaxChannels) + " channels, not " +
                                    std::to_string(channels));
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(sampleSize), 0);
    // Uses the manager's decoder when there is one, else a temporary one, so decoding works
    // without a manager.
    MicrophoneManager* self = JexSingleton::FindSingleTon<MicrophoneManager>();
    std::size_t n;
    if (self && self->speexDecoder_) {
        n = self->speexDecoder_->Decode(encodeData, pcm);
    } else {
        SpeexDecoder own;
        n = own.Decode(encodeData, pcm);
    }
    // Holds just the n samples decoded, while the clip is created with sampleSize.
    std::vector<float> floats(n);
    for (std::size_t i = 0; i < n; ++i) floats[i] = static_cast<float>(pcm[i]) / 32767.0f;
    auto clip = engine::AudioClip::Create("chat", sampleSize, channels, targetSamplingRate);
    clip->SetData(floats, 0);
    return engine::AdoptAsset(std::move(clip));
}

}  // namespace jex
