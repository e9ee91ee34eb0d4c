// Clips from bundles, the headless mixer, the listener pause and the microphone.
#include <gtest/gtest.h>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/AssetBundleWriter.h"
#include "platform/engine/AudioListener.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Microphone.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "tests/support/TestEngine.h"
#include "tests/support/Wav.h"

namespace {
using namespace engine;
using jextest::Wav;

class Audio : public jextest::EngineTest {
  protected:
    std::unique_ptr<AssetBundle> bundle;

    AudioClip* Load(const std::vector<std::uint8_t>& wav, nlohmann::json extra = nlohmann::json::object()) {
        AssetBundleWriter w("sounds.u3d");
        w.Add("clip", AssetKind::Audio, wav, std::move(extra));
        bundle = AssetBundle::LoadFromMemory(w.Finish());
        return bundle->LoadAsset<AudioClip>("clip");
    }

    // A source playing a clip of seconds at 1,000 Hz.
    AudioSource* Source(double seconds, bool loop = false) {
        auto* o = SceneObject::Create("player");
        auto* s = o->AddComponent<AudioSource>();
        s->clip = AdoptAsset(AudioClip::Create("tone", static_cast<std::int64_t>(seconds * 1000), 1, 1000));
        s->loop = loop;
        s->Play();
        return s;
    }
};

TEST_F(Audio, BundleClipsDecodeFromWavWithTheirShapeAndSamples) {
    AudioClip* c = Load(Wav(4, 2, 8000, {16384, -32768}));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name(), "clip");
    EXPECT_EQ(c->samples(), 4);
    EXPECT_EQ(c->channels(), 2);
    EXPECT_EQ(c->frequency(), 8000);
    EXPECT_DOUBLE_EQ(c->length(), 4.0 / 8000);
    ASSERT_EQ(c->data().size(), 8u);
    EXPECT_FLOAT_EQ(c->data()[0], 0.5f);
    EXPECT_FLOAT_EQ(c->data()[1], -1.0f);
    EXPECT_EQ(bundle->LoadAsset("clip", AssetType::Any()), c);

    // Not preloaded: the header now, the samples when asked for, dropped again on unload.
    AudioClip* lazy = Load(Wav(3, 1, 8000, {16384}), {{"preloadAudioData", false}});
    ASSERT_NE(lazy, nullptr);
    EXPECT_EQ(lazy->loadState(), AudioDataLoadState::Unloaded);
    EXPECT_TRUE(lazy->LoadAudioData());
    EXPECT_EQ(lazy->loadState(), AudioDataLoadState::Loaded);
    EXPECT_FLOAT_EQ(lazy->data()[2], 0.5f);
    EXPECT_TRUE(lazy->UnloadAudioData());
    EXPECT_EQ(lazy->loadState(), AudioDataLoadState::Unloaded);
}

TEST_F(Audio, DamagedOrOversizedClipsLoadAsNullWithTheReason) {
    auto huge = Wav(1, 1, 8000);
    // A header announcing more channels than a clip may have.
    huge[22] = 64;
    const std::pair<std::vector<std::uint8_t>, const char*> cases[] = {
        {{'R', 'I', 'F', 'F'}, "the audio file does not read"},
        {huge, "a clip has 1 to 8 channels"},
    };
    for (auto& [bytes, why] : cases) {
        EXPECT_EQ(Load(bytes), nullptr) << why;
        EXPECT_TRUE(Logged(LogType::Error, why)) << why;
    }
    EXPECT_THROW(AudioClip::Create("x", 0, 1, 8000), AudioClipError);
    EXPECT_THROW(AudioClip::Create("x", AudioClip::kMaxSamples, 2, 8000), AudioClipError);
}

TEST_F(Audio, TheMixerMovesSourcesOnTheUnscaledClockAndEndsThemUnlessLooping) {
    AudioSource* once = Source(1.0);
    AudioSource* looped = Source(1.0, true);
    Time::SetTimeScale(0);  // sound runs on its own clock
    Step(1, 0.25);
    Step(1, 0.5);
    EXPECT_TRUE(once->isPlaying());
    EXPECT_NEAR(once->time(), 0.75, 1e-9);
    EXPECT_EQ(once->timeSamples(), 750);
    Step(1, 0.5);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_EQ(once->time(), 0);
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_NEAR(looped->time(), 0.25, 1e-9);

    // Pause keeps the place; Play while playing starts over.
    looped->Pause();
    Step(1, 0.5);
    EXPECT_FALSE(looped->isPlaying());
    EXPECT_NEAR(looped->time(), 0.25, 1e-9);
    looped->UnPause();
    Step(1, 0.1);
    EXPECT_NEAR(looped->time(), 0.35, 1e-9);
    looped->Play();
    EXPECT_EQ(looped->time(), 0);
}

TEST_F(Audio, TheListenerPauseHoldsOnlySourcesThatFollowIt) {
    AudioSource* pausable = Source(1.0);
    AudioSource* ui = Source(1.0);
    ui->ignoreListenerPause = true;
    AudioListener::setPause(true);
    Step(1, 0.5);
    EXPECT_FALSE(pausable->isPlaying());
    EXPECT_TRUE(pausable->started());
    EXPECT_EQ(pausable->time(), 0);
    EXPECT_TRUE(ui->isPlaying());
    EXPECT_NEAR(ui->time(), 0.5, 1e-9);
    AudioListener::setPause(false);
    EXPECT_TRUE(pausable->isPlaying());

    // No clip: nothing plays.
    auto* empty = SceneObject::Create("empty")->AddComponent<AudioSource>();
    empty->Play();
    EXPECT_FALSE(empty->isPlaying());
}

TEST_F(Audio, TheMicrophoneCapturesItsSourceIntoALoopingBuffer) {
    int minF = -1, maxF = -1;
    Microphone::GetDeviceCaps("", minF, maxF);
    EXPECT_EQ(maxF, -1);  // no device: nothing changed
    EXPECT_EQ(Microphone::Start("", true, 1, 100), nullptr);
    EXPECT_TRUE(Microphone::devices().empty());

    std::vector<float> heard(150);
    for (std::size_t i = 0; i < heard.size(); ++i) heard[i] = static_cast<float>(i + 1) / 1000;
    Microphone::SetSource(std::make_unique<BufferMicrophoneSource>(heard, 1, 100));
    Microphone::GetDeviceCaps("", minF, maxF);
    EXPECT_EQ(maxF, 100);
    EXPECT_EQ(Microphone::devices(), std::vector<std::string>{"Microphone"});
    AudioClip* buf = Microphone::Start("", true, 1, 100);
    ASSERT_NE(buf, nullptr);
    EXPECT_EQ(buf->samples(), 100);
    EXPECT_TRUE(Microphone::IsRecording(""));
    Step(1, 0.6);
    EXPECT_EQ(Microphone::GetPosition(""), 60);
    EXPECT_FLOAT_EQ(buf->data()[59], 0.060f);
    Step(1, 0.6);  // wraps round: 120 frames written
    EXPECT_EQ(Microphone::GetPosition(""), 20);
    EXPECT_FLOAT_EQ(buf->data()[19], 0.120f);
    EXPECT_FLOAT_EQ(buf->data()[20], 0.021f);
    Microphone::End("");
    EXPECT_FALSE(Microphone::IsRecording(""));
    EXPECT_EQ(Microphone::GetPosition(""), 0);

    // Without loop the capture ends when the buffer is full.
    AudioClip* once = Microphone::Start("Microphone", false, 1, 100);
    ASSERT_NE(once, nullptr);
    Step(1, 2.0);
    EXPECT_FALSE(Microphone::IsRecording(""));
    EXPECT_FLOAT_EQ(once->data()[0], 0.121f);  // the source goes on where it was
    EXPECT_FLOAT_EQ(once->data()[99], 0.0f);   // and then falls silent
}

}  // namespace
