// The sound manager against real bundles: limits, reaping, music fades, the listener pause, delayed
// and preloaded effects, stored settings.
#include <gtest/gtest.h>

#include "audio/SoundManager.h"
#include "foundation/ObjectPool.h"
#include "platform/engine/AudioListener.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "tests/audio/AudioFixture.h"

namespace {
using engine::LogType;
using jex::SMSound;
using jex::SoundManager;
using jextest::AudioTest;

// Drives the sound manager through its static calls, steps frames of chosen length, and reads back
// the handles, the engine's audio sources and the manager's lists. Effects and music are written
// as bundles first, since the manager loads them by name. Reaping, fades and delays are looked at
// after a Step, and the time scale a test sets decides which clocks move in it. The limit test
// uses Valid to count the handles that are still live; null handles count as not valid.
int Valid(const std::vector<std::shared_ptr<SMSound>>& hs) {
    int n = 0;
    for (auto& h : hs) n += h && h->IsValid;
    return n;
}

TEST_F(AudioTest, TheManagerIsOneKeptObjectWithTheStartingPreloadsAndDefaults) {
    // Both bundles have to exist before the first Manager() call, because that call makes the
    // manager and its starting preloads look for them.
    Effect("se_ok");
    Effect("click");
    SoundManager* m = Manager();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(Manager(), m);
    EXPECT_EQ(m->sceneObject()->name(), "SoundManager (singleton)");
    EXPECT_TRUE(m->sceneObject()->keptAcrossScenes());
    EXPECT_NE(m->sceneObject()->GetComponent<engine::AudioListener>(), nullptr);
    EXPECT_TRUE(
        Logged(LogType::Warning, "SoundManagerSettings not founded resources. Using default settings"));
    EXPECT_EQ(m->preloadedClips().count("se_ok"), 1u);
    EXPECT_EQ(m->preloadedClips().count("click"), 1u);
    // Missing stored keys: 0.5 and not muted.
    EXPECT_FLOAT_EQ(SoundManager::GetMusicVolume(), 0.5f);
    // These defaults explain the 0.5 in later tests: an untouched effect has a factor of 1, so its
    // source plays at 0.5, and music fades in up to 0.5.
    EXPECT_FLOAT_EQ(SoundManager::GetSoundVolume(), 0.5f);
    EXPECT_FALSE(SoundManager::GetMusicMuted());

    // A second manager destroys its own object and changes nothing.
    auto* other = engine::SceneObject::Create("copy")->AddComponent<SoundManager>();
    (void)other;
    Step();
    EXPECT_EQ(engine::SceneObject::Find("/copy"), nullptr);
    EXPECT_EQ(Manager(), m);

    SoundManager::UnloadSound("se_ok", false);
    EXPECT_EQ(m->preloadedClips().count("se_ok"), 0u);

    // Destroyed: every static does nothing, with the warning.
    engine::Destroy(m->sceneObject());
    Step();
    EXPECT_FALSE(SoundManager::IsValid());
    EXPECT_EQ(Manager(), nullptr);
    // After destruction the result is a null pointer, not the invalid handle that other refusals
    // give, so C++ callers that may outlive the manager have to check the pointer before chaining.
    EXPECT_EQ(SoundManager::PlaySound("click"), nullptr);
    EXPECT_TRUE(Logged(LogType::Warning,
                       "[Singleton] Instance 'SoundManager' already destroyed on application "
                       "quit. Won't create again - returning null."));
}

TEST_F(AudioTest, StoredSettingsReadBackAndAMuteOfTwoIsNoMute) {
    // The keys are stored before the first call to the manager, so it does not matter whether it
    // reads them when made or at each call.
    engine::Prefs::SetFloat("Jex_SM_MusicVolume", 0.25f);
    engine::Prefs::SetInt("Jex_SM_MusicMute", 2);
    engine::Prefs::SetInt("Jex_SM_SoundMute", 1);
    EXPECT_FLOAT_EQ(SoundManager::GetMusicVolume(), 0.25f);
    EXPECT_FALSE(SoundManager::GetMusicMuted());
    EXPECT_TRUE(SoundManager::GetSoundMuted());
    SoundManager::SetSoundVolume(0.75f);
    SoundManager::SetMusicMuted(true);
    // Both setters write to the stored settings at once, with no frame in between, and the mute is
    // written as 1 over the earlier 2.
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("Jex_SM_SoundVolume"), 0.75f);
    EXPECT_EQ(engine::Prefs::GetInt("Jex_SM_MusicMute"), 1);
}

TEST_F(AudioTest, NineOfOneNameAndSeventeenInAllSoundAtOnce) {
    Effect("Hit");
    std::vector<std::shared_ptr<SMSound>> hits;
    // The tenth request finds nine of the name live and is refused. It returns an invalid handle
    // rather than null, so calls chained onto it still work.
    for (int i = 0; i < 10; ++i) hits.push_back(SoundManager::PlaySound("Hit"));
    EXPECT_EQ(Valid(hits), 9);
    EXPECT_FALSE(hits.back()->IsValid);
    EXPECT_TRUE(Logged(LogType::Info, "Too much duplicates for sound: Hit"));
    EXPECT_TRUE(hits[0]->Source->isPlaying());
    EXPECT_EQ(hits[0]->Source->sceneObject()->name(), "Sound: Hit");
    // A live effect's player hangs under the manager; once reaped it moves under the object pool.
    EXPECT_EQ(hits[0]->Source->sceneObject()->transform()->parent(), Manager()->transform());
    EXPECT_FLOAT_EQ(hits[0]->Source->volume, 0.5f);
    EXPECT_EQ(hits[0]->Source->priority, 128);

    std::vector<std::shared_ptr<SMSound>> others;
    // Different names keep the duplicate limit out of play. With nine hits live, e0 to e7 bring
    // the total to 17 and e8 is refused.
    for (int i = 0; i < 9; ++i) {
        Effect("e" + std::to_string(i));
        others.push_back(SoundManager::PlaySoundUI("e" + std::to_string(i)));
    }
    EXPECT_EQ(Valid(others), 8);
    EXPECT_EQ(Manager()->sounds().size(), 17u);
    EXPECT_TRUE(Logged(LogType::Info, "Too much sounds"));
    // Playing a clip directly meets the same total limit as playing by name.
    auto clip = static_cast<engine::AudioClip*>(hits[0]->Source->clip.get());
    EXPECT_FALSE(SoundManager::PlaySound(clip)->IsValid);
    // This flag is the difference between the two kinds of effect: one played as UI sounds on
    // while the listener is paused.
    EXPECT_TRUE(others[0]->Source->ignoreListenerPause);
    EXPECT_FALSE(hits[0]->Source->ignoreListenerPause);
}

TEST_F(AudioTest, FinishedEffectsAreReapedOneAFrameIntoThePool) {
    Effect("Pop", 0.1);
    auto a = SoundManager::PlaySound("Pop");
    auto b = SoundManager::PlaySound("Pop");
    // A sound that cannot be loaded still takes a place in the list and a player. It uses up the
    // single reap of the next frame, which is why both Pops are still there afterwards.
    auto missing = SoundManager::PlaySound("Nothing");
    EXPECT_TRUE(Logged(LogType::Info, "Sound not loaded: Nothing"));
    Step();  // the missing one: no clip, finished at once
    EXPECT_FALSE(missing->IsValid);
    EXPECT_EQ(Manager()->sounds().size(), 2u);
    Step(1, 0.2);  // both end in the mixer; one is reaped this frame, one the next
    EXPECT_EQ(Manager()->sounds().size(), 1u);
    EXPECT_FALSE(a->IsValid);
    // The handle keeps its Source after reaping, although that player now belongs to the pool and
    // may later serve another sound. Hence an invalid handle must leave the player alone.
    EXPECT_EQ(a->Source->sceneObject()->transform()->parent(), jex::ObjectPool::Instance()->transform());
    Step();
    EXPECT_EQ(Manager()->sounds().size(), 0u);
    // A parked player is taken again for the next effect, starting over.
    auto c = SoundManager::PlaySound("Pop");
    // The players were parked in the order missing, a, b, and the pool gives out the one parked
    // longest.
    EXPECT_EQ(c->Source, missing->Source);  // the first parked
    EXPECT_TRUE(c->Source->isPlaying());
    // Invalid handles ignore their operations but for their own volume factor.
    a->SetLooped(true)->SetVolume(0.3f);
    EXPECT_FLOAT_EQ(a->GetVolume(), 0.3f);
    EXPECT_FALSE(c->Source->loop);
}

TEST_F(AudioTest, APausableEffectHeldByAutoPauseIsNotReaped) {
    Effect("Hum", 0.1);
    auto pausable = SoundManager::PlaySound("Hum");
    auto ui = SoundManager::PlaySoundUI("Hum");
    // Automatic pausing ties the listener to the time scale: 0 pauses it and 1 lets it run again.
    engine::Time::SetTimeScale(0);
    Step();  // the scale counts from this frame: the listener is paused now
    EXPECT_TRUE(engine::AudioListener::pause());
    // Five frames of 0.1 s outlast the 0.1 s clip. The UI effect plays on and ends, while the
    // pausable one stands still. It must not be taken for finished merely because it is not
    // advancing, or it would be lost during every pause.
    Step(5, 0.1);
    EXPECT_FALSE(ui->IsValid);
    EXPECT_TRUE(pausable->IsValid);
    engine::Time::SetTimeScale(1);
    // These frames let the new scale take hold and the listener resume before the 0.2 s frame
    // plays out the rest of the clip.
    Step(2);
    EXPECT_FALSE(engine::AudioListener::pause());
    Step(1, 0.2);
    EXPECT_FALSE(pausable->IsValid);
    // Pause and UnPause are for AutoPause off only.
    SoundManager::Pause();
    EXPECT_FALSE(engine::AudioListener::pause());
}

TEST_F(AudioTest, MusicFadesInOnTheRealClockAndOutWhenReplaced) {
    Music("town");
    Music("sea");
    SoundManager::PlayMusic("");
    EXPECT_TRUE(Logged(LogType::Info, "Music empty or null"));
    SoundManager::PlayMusic("town");
    const jex::SMMusic* town = Manager()->music();
    ASSERT_NE(town, nullptr);
    engine::AudioSource* player = town->Source.get();
    EXPECT_EQ(player->sceneObject()->name(), "Music: town");
    EXPECT_TRUE(player->loop);
    EXPECT_EQ(player->priority, 0);
    EXPECT_FLOAT_EQ(player->volume, 0.0f);
    // With scaled time stopped, the volume can rise only if the fade counts real time.
    engine::Time::SetTimeScale(0);
    Step(1, 1.0);
    EXPECT_FLOAT_EQ(player->volume, 0.25f);  // half of 0.5 after half of 2 s
    Step(1, 1.0);
    EXPECT_FLOAT_EQ(player->volume, 0.5f);
    EXPECT_FALSE(Manager()->music()->FadingIn);

    SoundManager::PlayMusic("town");  // the current music: nothing
    // The same player shows that asking for the current music neither restarts it nor begins a
    // second fade.
    EXPECT_EQ(Manager()->music()->Source.get(), player);
    EXPECT_TRUE(Open("music/town.u3d"));
    SoundManager::PlayMusic("sea");
    EXPECT_FALSE(Open("music/town.u3d"));  // released with its objects at the change
    // The replaced track moves to the fading list and keeps its player while it goes down: 0.5,
    // then 0.25 after 1 s, then 0 after 2 s. One more frame is given for the entry and its object
    // to go.
    ASSERT_EQ(Manager()->musicFadingsOut().size(), 1u);
    Step(1, 1.0);
    EXPECT_FLOAT_EQ(Manager()->musicFadingsOut()[0].Source->volume, 0.25f);
    Step(1, 1.0);
    Step();
    EXPECT_TRUE(Manager()->musicFadingsOut().empty());
    EXPECT_EQ(engine::SceneObject::Find("Music: town"), nullptr);

    // Volume during a fade-in ends it at once; stop then play again fades in from 0.
    SoundManager::StopMusic();
    SoundManager::PlayMusic("sea");
    EXPECT_FLOAT_EQ(Manager()->music()->Source->volume, 0.0f);
    // A quarter of the 2 s fade has passed, so the volume would stand near 0.125. The new volume
    // does not become a new fade target but applies in full.
    Step(1, 0.5);
    SoundManager::SetMusicVolume(0.8f);
    EXPECT_FALSE(Manager()->music()->FadingIn);
    EXPECT_FLOAT_EQ(Manager()->music()->Source->volume, 0.8f);
    SoundManager::PauseMusic();
    EXPECT_FALSE(Manager()->music()->Source->isPlaying());
    SoundManager::UnPauseMusic();
    EXPECT_TRUE(Manager()->music()->Source->isPlaying());
}

TEST_F(AudioTest, DelayedEffectsCountScaledTimeWhenPausableAndRealTimeOtherwise) {
    // The clip lasts 5 s, longer than all the frames below together, so no bell ends and is reaped
    // while the list is being counted.
    Effect("Bell", 5.0);
    Manager();
    engine::Time::SetTimeScale(0);
    // The last argument picks the clock of the delay: true counts scaled time, false counts real
    // time.
    SoundManager::PlaySoundWithDelay("sounds/bell.u3d", "Bell", 0.5f, true);
    SoundManager::PlaySoundWithDelay("sounds/bell.u3d", "Bell", 0.5f, false);
    // Twenty frames make 2 s of real time but no scaled time, so only the second request gets past
    // its 0.5 s.
    Step(20, 0.1);
    ASSERT_EQ(Manager()->sounds().size(), 1u);
    EXPECT_TRUE(Manager()->sounds()[0]->Source->ignoreListenerPause);
    SoundManager::PlaySoundWithDelay("sounds/bell.u3d", "Bell", 0, true);  // at once
    // A delay of 0 skips the countdown, so the pausable bell is in the list even though scaled
    // time stands still.
    EXPECT_EQ(Manager()->sounds().size(), 2u);
    engine::Time::SetTimeScale(1);
    // The first request is still waiting with its whole 0.5 s, and 0.7 s at scale 1 covers it.
    Step(7, 0.1);
    EXPECT_EQ(Manager()->sounds().size(), 3u);
}

TEST_F(AudioTest, VolumesAndMutesReachEveryLiveEffect) {
    Effect("Hit");
    auto h = SoundManager::PlaySound("Hit");
    h->SetVolume(0.5f);
    // The source gets the product of both volumes: 0.5 times 0.5 here, then 1.0 times 0.5 below.
    // The handle's own factor survives a change of the general one.
    EXPECT_FLOAT_EQ(h->Source->volume, 0.25f);
    SoundManager::SetSoundVolume(1.0f);
    EXPECT_FLOAT_EQ(h->Source->volume, 0.5f);
    SoundManager::SetSoundMuted(true);
    EXPECT_TRUE(h->Source->mute);
    h->Set3D(true)->SetPosition({1, 2, 3});
    EXPECT_FLOAT_EQ(h->Source->spatialBlend, 1.0f);
    EXPECT_FLOAT_EQ(h->Source->transform()->position().y, 2.0f);
    auto* target = engine::SceneObject::Create("target");
    target->transform()->setPosition({5, 0, 0});
    h->AttachToObject(target->transform());
    h->IsAttachedToTransform = true;
    // The target moves again after attaching, so an x of 7 proves that the position is followed in
    // the frame; a single copy made at attaching would give 5.
    target->transform()->setPosition({7, 0, 0});
    Step();
    EXPECT_FLOAT_EQ(h->Source->transform()->position().x, 7.0f);
    h->Stop();
    EXPECT_FALSE(h->Source->isPlaying());
    EXPECT_TRUE(h->IsValid);  // until reaped
}

}  // namespace
