/*
 * Plays one music track, a limited set of effects and one chat message, each through its own
 * AudioSource. The static calls find the live component through Instance and work on its state. A
 * new effect gets a player and a place in _sounds, then plays a preloaded clip at once or waits
 * for LoadEffect; OnFrame later removes the ended handle and recycles its object. LoadEffect and
 * LoadChat share one load slot, _loadingInProgress, so whatever ends a load early must give it
 * back. Replaced or stopped music moves from _music to _musicFadingsOut, and OnFrame runs both
 * fades.
 */
#include "audio/SoundManager.h"

#include <algorithm>
#include <cctype>

#include "audio/MicrophoneManager.h"
#include "foundation/ObjectPool.h"
#include "platform/engine/Asset.h"
#include "platform/engine/AudioListener.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Time.h"
#include "platform/engine/WebRequest.h"
#include "startup/AssetBundleManager.h"

namespace jex {

JEX_DEFINE_COMPONENT(SoundManager, engine::Component, "SoundManager", nullptr)

struct SoundManagerReset {
    // Puts the statics back to their starting values. Without this, the flags left by a destroyed
    // manager would keep Instance returning null.
    static void Run() {
        SoundManager::_instance = {};
        SoundManager::_inited = false;
        SoundManager::applicationIsQuitting = false;
    }
};
namespace {
// Only the registration, a side effect of initialising this constant, is wanted; nothing reads the
// value.
[[maybe_unused]] const bool kReset = engine::RegisterStaticReset(&SoundManagerReset::Run);

// The cast is unchecked and relies on the request naming AudioClip as the asset type. Callers must
// expect null.
engine::AudioClip* LoadClip(const std::string& assetBundleName, const std::string& name) {
    return static_cast<engine::AudioClip*>(
        AssetBundleManager::LoadAsset(assetBundleName, name, engine::AssetType::Of<engine::AudioClip>()));
}

std::string Lower(std::string s) {
    // The character goes in as unsigned char because std::tolower is undefined for negative
    // values, which a plain char may hold.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

// ---- the instance -------------------------------------------------------------------------------

SoundManager* SoundManager::Instance() {
    // This test comes first so that a late call, made while other objects are being torn down,
    // cannot create a new manager.
    if (applicationIsQuitting) {
        engine::Log::Warning(std::string("[Singleton] Instance '") + "SoundManager" +
                             "' already destroyed on application quit. Won't create again - returning null.");
        return nullptr;
    }
    if (_instance) return _instance.get();
    // OnCreate sets _instance, so the new manager is read back from there and not from
    // AddComponent's result.
    if (!_inited) engine::SceneObject::Create(kObjectName)->AddComponent<SoundManager>();
    return _instance.get();
}

void SoundManager::OnCreate() {
    if (_inited) {
        // A second manager (a copy, a template's) never becomes the live one.
        engine::Destroy(sceneObject());
        // live_ stays false here, so the OnDestroy of this extra component leaves the real
        // manager's statics alone.
        return;
    }
    _inited = true;
    live_ = true;
    _instance = this;
    sceneObject()->DontDestroyOnLoad();
    sceneObject()->AddComponent<engine::AudioListener>();

    std::optional<nlohmann::json> data;
    // The settings resource may be missing or malformed. Both cases end with data empty, so the
    // one fallback below covers them; the reset in the handler matters when the JSON was read but
    // FromJson threw.
    try {
        data = engine::Resources::LoadData(SoundManagerSettings::kResourceName);
        if (data) _settings = SoundManagerSettings::FromJson(*data);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("SoundManagerSettings does not read: ") + e.what());
        data.reset();
    }
    if (!data) {
        engine::Log::Warning("SoundManagerSettings not founded resources. Using default settings");
        _settings = SoundManagerSettings();
    }
    // This runs after either source of settings, since both assignments above replace the whole
    // object and would wipe out anything loaded earlier.
    _settings.LoadSettings();
    // These entries are keyed by the clip's own name, while Preload uses the name it was asked
    // for. emplace keeps the first entry when a name comes twice.
    for (const auto& ref : _settings.PreloadedLoadedClips)
        if (engine::AudioClip* clip = LoadClip(ref.bundle, ref.asset))
            _preloadedClips.emplace(clip->name(), PreloadedClip{clip, 1});
    Preload("sounds/se_ok.u3d", "se_ok");
    Preload("sounds/click.u3d", "click");
    ApplyVolumes();
}

void SoundManager::OnDestroy() {
    // Only the live manager's end closes the system for good; a rejected duplicate passes through
    // here too and must change nothing.
    if (!live_) return;
    applicationIsQuitting = true;
    _instance = {};
}

void SoundManager::ApplyVolumes() {
    for (auto& s : _sounds)
        if (s->Source) {
            s->Source->volume = s->SelfVolume * _settings._volumeSound * _settings.SoundVolumeCorrection;
            s->Source->mute = _settings._mutedSound;
        }
    if (_music && _music->Source) {
        _music->Source->mute = _settings._mutedMusic;
        _music->TargetVolume = _settings._volumeMusic * _settings.MusicVolumeCorrection;
    }
}

// Sets what music, effects and chat have in common. Volume, looping and the reaction to the
// listener pause differ between them and are left to the caller.
void SoundManager::SetUpPlayer(engine::AudioSource& p, const std::string& group, int priority,
                               bool muted) const {
    p.outputAudioMixerGroup = group;
    p.priority = priority;
    p.playOnAwake = false;
    p.mute = muted;
}

// ---- music --------------------------------------------------------------------------------------

void SoundManager::PlayMusic(const std::string& name) {
    if (SoundManager* m = Instance()) m->StartMusic(name);
}

void SoundManager::StartMusic(const std::string& name) {
    if (name.empty()) {
        engine::Log::Info("Music empty or null");
        return;
    }
    // Asking for the current track again does not restart it. StopMusic clears the name, so after
    // a stop the same track can be started anew.
    if (name == _currentMusicName) return;
    if (!_currentMusicName.empty())
        AssetBundleManager::UnloadAssetBundle("music/" + _currentMusicName + ".u3d", true);
    // The old player must be handed to the fade list before _music is replaced below, or nothing
    // would fade it out and destroy its object.
    FadeOutMusic();
    _currentMusicName = name;

    engine::AudioClip* clip = LoadClip("music/" + name + ".u3d", name);
    auto* o = engine::SceneObject::Create("Music: " + name, transform());
    auto* p = o->AddComponent<engine::AudioSource>();
    SetUpPlayer(*p, _settings.MusicAudioMixerGroup, kMusicPriority, _settings._mutedMusic);
    p->loop = true;
    // Music plays on through a listener pause; PauseMusic acts on the player itself.
    p->ignoreListenerPause = true;
    p->clip = clip;
    // Silence is set before Play so that the fade-in starts without a burst at full volume.
    p->volume = 0;
    p->Play();
    _music = std::make_unique<SMMusic>();
    _music->Source = p;
    _music->FadingIn = true;
    _music->TargetVolume = _settings._volumeMusic * _settings.MusicVolumeCorrection;
    _music->Timer = 0;
    _music->FadingTime = _settings.MusicFadeTime;
}

// The fade starts from the player's present volume, not from its target: a track that had only
// reached 0.3 of 0.6 fades from 0.3 without a jump. Once _music is reset, later changes of the
// music volume no longer reach the old track.
void SoundManager::FadeOutMusic() {
    if (!_music) return;
    if (_music->Source)
        _musicFadingsOut.push_back({_music->Source, 0, _settings.MusicFadeTime, _music->Source->volume});
    _music.reset();
}

void SoundManager::PauseMusic() {
    if (SoundManager* m = Instance(); m && m->_music && m->_music->Source) m->_music->Source->Pause();
}

void SoundManager::UnPauseMusic() {
    if (SoundManager* m = Instance(); m && m->_music && m->_music->Source) m->_music->Source->UnPause();
}

void SoundManager::StopMusic() {
    SoundManager* m = Instance();
    if (!m) return;
    m->FadeOutMusic();
    m->_currentMusicName.clear();
}

// ---- effects ------------------------------------------------------------------------------------

std::shared_ptr<SMSound> SoundManager::PlaySound(engine::AudioClip* clip) {
    SoundManager* m = Instance();
    return m ? m->PlayFromClip(clip, true) : nullptr;
}
std::shared_ptr<SMSound> SoundManager::PlaySoundUI(engine::AudioClip* clip) {
    SoundManager* m = Instance();
    return m ? m->PlayFromClip(clip, false) : nullptr;
}
std::shared_ptr<SMSound> SoundManager::PlaySound(const std::string& assetBundleName,
                                                 const std::string& name) {
    SoundManager* m = Instance();
    return m ? m->PlayFromBundle(assetBundleName, name, true) : nullptr;
}
std::shared_ptr<SMSound> SoundManager::PlaySoundUI(const std::string& assetBundleName,
                                                   const std::string& name) {
    SoundManager* m = Instance();
    return m ? m->PlayFromBundle(assetBundleName, name, false) : nullptr;
}
std::shared_ptr<SMSound> SoundManager::PlaySound(const std::string& name) {
    return PlaySound("sounds/" + Lower(name) + ".u3d", name);
}
std::shared_ptr<SMSound> SoundManager::PlaySoundUI(const std::string& name) {
    return PlaySoundUI("sounds/" + Lower(name) + ".u3d", name);
}

// Name must be set already, as the object is named after it, and the handle must be owned by a
// shared_ptr, since shared_from_this throws otherwise. The caller checks the limits first; this
// method does not.
void SoundManager::StartEffect(SMSound& s, bool pausable) {
    engine::SceneObject* o = ObjectPool::Spawn();
    o->setName("Sound: " + s.Name);
    auto* p = o->GetComponent<engine::AudioSource>();
    // An object that has served before can still carry its AudioSource, so one is added only when
    // none is found.
    if (!p) p = o->AddComponent<engine::AudioSource>();
    o->transform()->SetParent(transform());
    SetUpPlayer(*p, _settings.SoundAudioMixerGroup, kEffectPriority, _settings._mutedSound);
    // A pooled player starts over: not looping, flat, from its start, with no clip of its last use.
    p->Stop();
    p->clip = nullptr;
    p->loop = false;
    p->spatialBlend = 0;
    // A new handle has a SelfVolume of 1, so the factor is left out here; SetVolume brings it in
    // later.
    p->volume = _settings._volumeSound * _settings.SoundVolumeCorrection;
    p->ignoreListenerPause = !pausable;
    s.Source = p;
    s.IsValid = true;
    _sounds.push_back(s.shared_from_this());
}

// A refused sound still yields a handle, with IsValid false and no Source, so a script can chain
// calls on it. Null is returned only by the static forms, when there is no manager.
std::shared_ptr<SMSound> SoundManager::PlayFromBundle(const std::string& assetBundleName,
                                                      const std::string& name, bool pausable) {
    auto s = std::make_shared<SMSound>();
    s->assetBundleName = assetBundleName;
    s->Name = name;
    if (name.empty()) {
        engine::Log::Info("Sound null or empty");
        return s;
    }
    // Sounds still loading count too, as do ended ones that OnFrame has not yet removed. With nine
    // handles named "Hit" in the list, the tenth request is refused.
    auto same = std::count_if(_sounds.begin(), _sounds.end(), [&](const auto& h) { return h->Name == name; });
    if (static_cast<std::size_t>(same) >= kMaxDuplicates) {
        engine::Log::Info("Too much duplicates for sound: " + name);
        return s;
    }
    if (_sounds.size() >= kMaxSounds) {
        engine::Log::Info("Too much sounds");
        return s;
    }
    StartEffect(*s, pausable);
    // Preloaded clips are found by name alone, so the bundle name plays no part on this path. The
    // clip itself is tested as well, because an entry can outlast its asset; the sound is then
    // loaded from the bundle.
    if (auto it = _preloadedClips.find(name); it != _preloadedClips.end() && it->second.clip) {
        s->Source->clip = it->second.clip;
        s->Source->Play();
    } else {
        s->LoadingCoroutine = StartRoutine(LoadEffect(s), "SoundManager.LoadEffect");
    }
    return s;
}

// A sound given as a clip is held to the total limit but not to the limit per name.
std::shared_ptr<SMSound> SoundManager::PlayFromClip(engine::AudioClip* clip, bool pausable) {
    auto s = std::make_shared<SMSound>();
    if (!clip) {
        engine::Log::Info("Sound null or empty");
        return s;
    }
    s->Name = clip->name();
    if (_sounds.size() >= kMaxSounds) {
        engine::Log::Info("Too much sounds");
        return s;
    }
    StartEffect(*s, pausable);
    s->Source->clip = clip;
    s->Source->Play();
    return s;
}

// The handle is held by value, so it lives as long as the routine, even if the script drops it.
// There is no suspension between taking the slot and giving it back here, so what this routine
// waits for in the loop is a chat download, which holds the slot across frames.
engine::Routine SoundManager::LoadEffect(std::shared_ptr<SMSound> s) {
    s->IsLoading = true;
    while (_loadingInProgress) co_await engine::NextFrame();
    _loadingInProgress = true;
    s->IsPossessedLoading = true;
    engine::AudioClip* clip = LoadClip(s->assetBundleName, s->Name);
    _loadingInProgress = false;
    s->IsPossessedLoading = false;
    if (!clip) engine::Log::Info("Sound not loaded: " + s->Name);
    s->IsLoading = false;
    // The player can have been destroyed during the wait. When the load failed, the clip is null
    // and nothing plays, so Finished reports the sound as ended and OnFrame removes it.
    if (s->Source) {
        s->Source->clip = clip;
        s->Source->Play();
    }
}

void SoundManager::PlaySoundWithDelay(const std::string& assetBundleName, const std::string& name,
                                      float delay, bool pausable) {
    SoundManager* m = Instance();
    if (!m) return;
    // Without a delay the sound starts within this call, not a frame later.
    if (delay <= 0) {
        m->PlayFromBundle(assetBundleName, name, pausable);
        return;
    }
    m->StartRoutine(m->DelayedEffect(assetBundleName, name, delay, pausable),
                    "SoundManager.PlaySoundWithDelay");
}

// The strings are taken by value because the routine outlives the caller's arguments. The limits
// on sounds are checked when the delay ends, not when it was asked for.
engine::Routine SoundManager::DelayedEffect(std::string assetBundleName, std::string name, float delay,
                                            bool pausable) {
    float timer = delay;
    while (timer > 0) {
        co_await engine::NextFrame();
        // The delay ends on the first frame that uses it up: 0.05 s at 0.02 s a frame goes to
        // 0.03, 0.01 and -0.01, so the sound plays on the third frame.
        timer -= static_cast<float>(pausable ? engine::Time::deltaTime() : engine::Time::unscaledDeltaTime());
    }
    PlayFromBundle(assetBundleName, name, pausable);
}

// The handle stays in _sounds and stays valid for now. With the load ended or the player stopped,
// Finished becomes true and OnFrame does the removal, which for a pausable sound with a clip waits
// until the listener pause is lifted.
void SoundManager::Stop(const std::shared_ptr<SMSound>& s) {
    if (!s) return;
    if (s->IsLoading) {
        if (s->LoadingCoroutine) StopRoutine(s->LoadingCoroutine);
        // The slot is freed only if this sound holds it. A sound still waiting its turn must not
        // free it, or a second load would start beside the one under way.
        if (s->IsPossessedLoading) {
            _loadingInProgress = false;
            s->IsPossessedLoading = false;
        }
        s->IsLoading = false;
    } else if (s->Source) {
        s->Source->Stop();
    }
}

void SoundManager::StopAllPausableSounds() {
    SoundManager* m = Instance();
    if (!m) return;
    auto list = m->_sounds;
    for (auto& s : list)
        if (s->Source && !s->Source->ignoreListenerPause) m->Stop(s);
}

// ---- preloads -----------------------------------------------------------------------------------

void SoundManager::Preload(const std::string& assetBundleName, const std::string& name) {
    engine::AudioClip* clip = LoadClip(assetBundleName, name);
    if (!clip) return;
    // A clip that does not preload its audio data is told to load it now, so that the first play
    // need not wait for it.
    if (!clip->preloadAudioData()) clip->LoadAudioData();
    // A second preload under the same name leaves the existing entry as it is.
    _preloadedClips.emplace(name, PreloadedClip{clip, 1});
}

void SoundManager::LoadSound(const std::string& assetBundleName, const std::string& name) {
    if (SoundManager* m = Instance()) m->Preload(assetBundleName, name);
}

void SoundManager::UnloadSound(const std::string& name, bool force) {
    // Asking IsValid first avoids the warning that Instance logs once the manager is gone.
    if (!IsValid()) return;
    SoundManager* m = Instance();
    if (!m) return;
    auto it = m->_preloadedClips.find(name);
    // An entry of level 2 or higher stays unless force is set.
    if (it == m->_preloadedClips.end() || (it->second.level >= 2 && !force)) return;
    // This mirrors Preload: only data that had to be loaded explicitly is unloaded again.
    if (engine::AudioClip* clip = it->second.clip.get(); clip && !clip->preloadAudioData())
        clip->UnloadAudioData();
    m->_preloadedClips.erase(it);
}

// ---- chat ---------------------------------------------------------------------------------------

void SoundManager::DropChatSound() {
    if (!mChatSound) return;
    // A download still under way is stopped with it, so that it gives the load slot back.
    Stop(mChatSound);
    mChatSound->IsValid = false;
    // The player is stopped and its object recycled before the clip is released, so the clip is
    // not freed while it is still being played.
    if (mChatSound->Source) ObjectPool::Recycle(mChatSound->Source->sceneObject());
    if (mChatClip) engine::ReleaseAsset(mChatClip.get());
    mChatClip = {};
    mChatSound.reset();
}

std::shared_ptr<SMSound> SoundManager::PlayChatSound(const std::string& url, int sampleSize, int channels) {
    SoundManager* m = Instance();
    if (!m) return nullptr;
    // Only one message exists at a time, so a new one cuts off the one before it, whether that is
    // playing or still downloading.
    m->DropChatSound();
    auto s = std::make_shared<SMSound>();
    s->assetBundleName = url;
    auto* o = engine::SceneObject::Create("Chat", m->transform());
    auto* p = o->AddComponent<engine::AudioSource>();
    m->SetUpPlayer(*p, m->_settings.SoundAudioMixerGroup, kEffectPriority, m->_settings._mutedSound);
    p->volume = m->_settings._volumeSound * m->_settings.SoundVolumeCorrection;
    p->ignoreListenerPause = true;
    s->Source = p;
    s->IsValid = true;
    // The message is kept apart from _sounds and so does not count toward the limits on effects.
    // It must be entered here before the routine can finish, because LoadChat plays the clip only
    // if its handle is still the current one.
    m->mChatSound = s;
    s->LoadingCoroutine =
        m->StartRoutine(m->LoadChat(s, url, sampleSize, channels), "SoundManager.PlayChatSound");
    return s;
}

engine::Routine SoundManager::LoadChat(std::shared_ptr<SMSound> s, std::string url, int sampleSize,
                                       int channels) {
    s->IsLoading = true;
    while (_loadingInProgress) co_await engine::NextFrame();
    // The slot is held for the whole download, so effects that need loading wait until it is over;
    // preloaded ones do not.
    _loadingInProgress = true;
    s->IsPossessedLoading = true;
    engine::Log::Info(url);
    auto req = engine::WebRequest::Get(url);
    co_await req->Send();
    engine::AudioClip* clip = nullptr;
    if (!req->error()) {
        // The message comes from outside: data that does not decode is a message not loaded, and the
        // slot is given back all the same.
        try {
            clip = MicrophoneManager::DecodeRecord(req->data(), sampleSize, channels);
        } catch (const std::exception& e) {
            engine::Log::Warning(std::string("Voice message ") + url + ": " + e.what());
        }
    } else {
        engine::Log::Info(*req->error());
    }
    if (!clip) engine::Log::Info("Sound not loaded: " + url);
    _loadingInProgress = false;
    s->IsPossessedLoading = false;
    s->IsLoading = false;
    // Ownership of the decoded clip is settled here. The current message hands it to mChatClip,
    // which DropChatSound releases, even if the player has gone meanwhile; a clip for a message
    // that is no longer current is released at once, as nothing else would do it.
    if (clip && s == mChatSound) {
        mChatClip = clip;
        if (s->Source) {
            s->Source->clip = clip;
            s->Source->Play();
        }
    } else if (clip) {
        engine::ReleaseAsset(clip);
    }
}

// ---- listener and settings ----------------------------------------------------------------------

void SoundManager::Pause() {
    // With AutoPause on, OnFrame sets the listener pause from the time scale and would overrule a
    // manual change on the next frame.
    if (SoundManager* m = Instance(); m && !m->_settings.AutoPause) engine::AudioListener::setPause(true);
}

void SoundManager::UnPause() {
    if (SoundManager* m = Instance(); m && !m->_settings.AutoPause) engine::AudioListener::setPause(false);
}

void SoundManager::SetMusicVolume(float v) {
    SoundManager* m = Instance();
    if (!m) return;
    m->_settings._volumeMusic = v;
    m->_settings.SaveSettings();
    if (m->_music) {
        // Ending the fade-in makes the new volume take effect at once; otherwise the next frame
        // would put the player back on the ramp.
        m->_music->FadingIn = false;
        m->_music->TargetVolume = v * m->_settings.MusicVolumeCorrection;
        if (m->_music->Source) m->_music->Source->volume = m->_music->TargetVolume;
    }
}

void SoundManager::SetSoundVolume(float v) {
    SoundManager* m = Instance();
    if (!m) return;
    m->_settings._volumeSound = v;
    m->_settings.SaveSettings();
    // Each sound keeps its own factor: with SelfVolume 0.5, v 0.8 and a correction of 1, its
    // player gets 0.4.
    for (auto& s : m->_sounds)
        if (s->Source) s->Source->volume = s->SelfVolume * v * m->_settings.SoundVolumeCorrection;
}

void SoundManager::SetMusicMuted(bool b) {
    SoundManager* m = Instance();
    if (!m) return;
    m->_settings._mutedMusic = b;
    m->_settings.SaveSettings();
    if (m->_music && m->_music->Source) m->_music->Source->mute = b;
}

void SoundManager::SetSoundMuted(bool b) {
    SoundManager* m = Instance();
    if (!m) return;
    m->_settings._mutedSound = b;
    m->_settings.SaveSettings();
    // Muting leaves the volumes untouched, so switching it off brings each sound back at its old
    // level. Effects started later take the stored switch in SetUpPlayer.
    for (auto& s : m->_sounds)
        if (s->Source) s->Source->mute = b;
}

// Like the other getters, this makes the manager if there is none yet, and so reads the stored
// settings. After its destruction the answer is 0, or false for the mute switches.
float SoundManager::GetMusicVolume() {
    SoundManager* m = Instance();
    return m ? m->_settings._volumeMusic : 0.0f;
}
float SoundManager::GetSoundVolume() {
    SoundManager* m = Instance();
    return m ? m->_settings._volumeSound : 0.0f;
}
bool SoundManager::GetMusicMuted() {
    SoundManager* m = Instance();
    return m && m->_settings._mutedMusic;
}
bool SoundManager::GetSoundMuted() {
    SoundManager* m = Instance();
    return m && m->_settings._mutedSound;
}

// ---- each frame ---------------------------------------------------------------------------------

bool SoundManager::Finished(const SMSound& s) {
    // This test must come first: a loading sound already has a player but no clip, and the tests
    // below would take it for ended.
    if (s.IsLoading) return false;
    engine::AudioSource* p = s.Source.get();
    if (!p) return true;  // its object was destroyed under it
    if (p->isPlaying()) return false;
    if (!p->clip) return true;
    // A clip whose audio data is still being loaded is silent without having ended.
    if (p->clip->loadState() == engine::AudioDataLoadState::Loading) return false;
    // A silent pausable sound may merely be held by the listener pause, so it counts as ended only
    // when the pause is off. A sound that ignores the pause has no such excuse.
    return p->ignoreListenerPause || !engine::AudioListener::pause();
}

void SoundManager::OnFrame() {
    if (mChatSound && Finished(*mChatSound)) DropChatSound();

    // At most one effect is removed per frame, and the loop must stop there because erase
    // invalidates the iterator. Three effects that end together leave over three frames and count
    // toward the limits until then.
    for (auto it = _sounds.begin(); it != _sounds.end(); ++it)
        if (Finished(**it)) {
            // This copy keeps the handle alive after the erase, which may drop the last other
            // reference to it.
            auto s = *it;
            _sounds.erase(it);
            s->IsValid = false;
            if (s->Source) ObjectPool::Recycle(s->Source->sceneObject());
            break;
        }

    if (_settings.AutoPause) {
        // A time scale of 0.05 pauses the listener, while 0.1 does not.
        bool pause = engine::Time::timeScale() < 0.1;
        if (engine::AudioListener::pause() != pause) engine::AudioListener::setPause(pause);
    }

    const float dt = static_cast<float>(engine::Time::unscaledDeltaTime());
    for (auto it = _musicFadingsOut.begin(); it != _musicFadingsOut.end();) {
        engine::AudioSource* p = it->Source.get();
        if (!p) {
            it = _musicFadingsOut.erase(it);
            continue;
        }
        it->Timer += dt;
        // Testing for the end before dividing also covers a fading time of 0, which ends the fade
        // on its first frame.
        if (it->Timer >= it->FadingTime) {
            engine::Destroy(p->sceneObject());
            it = _musicFadingsOut.erase(it);
            continue;
        }
        // From a start volume of 0.8, after 0.5 s of a 2 s fade, the volume is 0.8 - 0.8 * 0.25 =
        // 0.6.
        p->volume = it->StartVolume + (0 - it->StartVolume) * Clamp01(it->Timer / it->FadingTime);
        ++it;
    }

    if (_music && _music->FadingIn) {
        _music->Timer += dt;
        engine::AudioSource* p = _music->Source.get();
        // The last step sets the target itself, so the music does not stop just short of it.
        // Before that the volume is a share of the target: 0.5 s into 2 s with a target of 0.6
        // gives 0.15.
        if (_music->Timer >= _music->FadingTime) {
            if (p) p->volume = _music->TargetVolume;
            _music->FadingIn = false;
        } else if (p) {
            p->volume = _music->TargetVolume * Clamp01(_music->Timer / _music->FadingTime);
        }
    }
}

void SoundManager::OnLateFrame() {
    // The target and the player can each be destroyed while the handle is still listed, so both
    // are tested on every pass before their positions are used.
    for (auto& s : _sounds)
        if (s->IsAttachedToTransform && s->Attach && s->Source)
            s->Source->transform()->setPosition(s->Attach->position());
}

}  // namespace jex
