#pragma once
// Music and sound effects for the scripts: one music track at a time with a fade-in and a fade-out
// (on the unscaled clock), effects from bundles with limits on how many sound at once, preloaded
// effects, delayed effects, chat voice messages, and the player's volumes and mute switches, kept in
// stored preferences. The manager lives on its own kept object "SoundManager (singleton)", made by
// the first Instance; once it has been destroyed every static operation does nothing.
//
//   SoundManager::PlayMusic("town");                       // "music/town.u3d", asset "town"
//   auto hit = SoundManager::PlaySound("Hit");             // "sounds/hit.u3d", asset "Hit"
//   hit->SetVolume(0.5f)->SetLooped(true);
//   SoundManager::StopMusic();                             // fades out
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/SMSound.h"
#include "audio/SoundManagerSettings.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/SceneObject.h"

namespace jex {

struct PreloadedClip {
    engine::Ref<engine::AudioClip> clip;
    std::int32_t level = 1;
};

struct SMMusic {
    engine::Ref<engine::AudioSource> Source;
    float Timer = 0;
    float FadingTime = 0;
    float TargetVolume = 0;
    bool FadingIn = false;
};

struct SMMusicFadingOut {
    engine::Ref<engine::AudioSource> Source;
    float Timer = 0;
    float FadingTime = 0;
    float StartVolume = 0;
};

class SoundManager : public engine::Component {
    JEX_COMPONENT(SoundManager)
  public:
    static constexpr const char* kObjectName = "SoundManager (singleton)";
    // At most this many handles of one name, and in all, exist at once.
    static constexpr std::size_t kMaxDuplicates = 9;
    static constexpr std::size_t kMaxSounds = 17;
    static constexpr int kEffectPriority = 128;
    static constexpr int kMusicPriority = 0;

    // The live manager, made when none has been; null (with a warning) once it has been destroyed.
    static SoundManager* Instance();
    static bool IsValid() { return !applicationIsQuitting; }

    static void PlayMusic(const std::string& name);
    static void PauseMusic();
    static void UnPauseMusic();
    static void StopMusic();

    // Effects: from a clip, from a bundle, or by name alone from "sounds/" + lower(name) + ".u3d";
    // pausable ones follow the listener pause, the UI forms do not. Null without a manager.
    static std::shared_ptr<SMSound> PlaySound(engine::AudioClip* clip);
    static std::shared_ptr<SMSound> PlaySoundUI(engine::AudioClip* clip);
    static std::shared_ptr<SMSound> PlaySound(const std::string& assetBundleName, const std::string& name);
    static std::shared_ptr<SMSound> PlaySoundUI(const std::string& assetBundleName, const std::string& name);
    static std::shared_ptr<SMSound> PlaySound(const std::string& name);
    static std::shared_ptr<SMSound> PlaySoundUI(const std::string& name);
    // The bundle effect after delay seconds, counted on the scaled clock when pausable.
    static void PlaySoundWithDelay(const std::string& assetBundleName, const std::string& name, float delay,
                                   bool pausable);
    // Downloads a voice message (Speex, as the microphone manager records it) and plays it.
    static std::shared_ptr<SMSound> PlayChatSound(const std::string& url, int sampleSize, int channels);

    static void LoadSound(const std::string& assetBundleName, const std::string& name);
    static void UnloadSound(const std::string& name, bool force);

    // The listener pause; only when AutoPause is off.
    static void Pause();
    static void UnPause();
    static void StopAllPausableSounds();

    static void SetMusicVolume(float v);
    static void SetSoundVolume(float v);
    static void SetMusicMuted(bool b);
    static void SetSoundMuted(bool b);
    static float GetMusicVolume();
    static float GetSoundVolume();
    static bool GetMusicMuted();
    static bool GetSoundMuted();

    SoundManagerSettings& GetSettings() { return _settings; }
    void Stop(const std::shared_ptr<SMSound>& smSound);

    const std::vector<std::shared_ptr<SMSound>>& sounds() const { return _sounds; }
    const std::map<std::string, PreloadedClip>& preloadedClips() const { return _preloadedClips; }
    const SMMusic* music() const { return _music.get(); }
    const std::string& currentMusicName() const { return _currentMusicName; }
    const std::shared_ptr<SMSound>& chatSound() const { return mChatSound; }
    const std::vector<SMMusicFadingOut>& musicFadingsOut() const { return _musicFadingsOut; }
    bool loadingInProgress() const { return _loadingInProgress; }

    static inline bool applicationIsQuitting = false;

  protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnDestroy() override;

  private:
    std::shared_ptr<SMSound> PlayFromBundle(const std::string& assetBundleName, const std::string& name,
                                            bool pausable);
    std::shared_ptr<SMSound> PlayFromClip(engine::AudioClip* clip, bool pausable);
    // Takes a pooled object, gives it an effect player and enters the handle into _sounds.
    void StartEffect(SMSound& s, bool pausable);
    void SetUpPlayer(engine::AudioSource& p, const std::string& group, int priority, bool muted) const;
    void Preload(const std::string& assetBundleName, const std::string& name);
    void StartMusic(const std::string& name);
    void FadeOutMusic();
    void ApplyVolumes();
    void DropChatSound();
    static bool Finished(const SMSound& s);

    engine::Routine LoadEffect(std::shared_ptr<SMSound> s);
    engine::Routine DelayedEffect(std::string assetBundleName, std::string name, float delay, bool pausable);
    engine::Routine LoadChat(std::shared_ptr<SMSound> s, std::string url, int sampleSize, int channels);

    SoundManagerSettings _settings;
    std::vector<std::shared_ptr<SMSound>> _sounds;
    std::map<std::string, PreloadedClip> _preloadedClips;
    std::unique_ptr<SMMusic> _music;
    std::string _currentMusicName;
    std::shared_ptr<SMSound> mChatSound;
    engine::Ref<engine::AudioClip> mChatClip;  // the clip decoded for mChatSound, released with it
    std::vector<SMMusicFadingOut> _musicFadingsOut;
    bool _loadingInProgress = false;
    bool live_ = false;  // this component is the live manager

    static inline engine::Ref<SoundManager> _instance;
    static inline bool _inited = false;
    friend struct SoundManagerReset;
};

}  // namespace jex
