/*
 * Fills the settings from two separate sources: FromJson builds a new object from the data asset,
 * and LoadSettings and SaveSettings copy only the four underscored fields from and to the
 * preferences. Neither side touches the other's fields, so a freshly parsed object has the class's
 * default volumes until LoadSettings is called on it.
 */
#include "audio/SoundManagerSettings.h"

#include "platform/engine/Prefs.h"

namespace jex {

SoundManagerSettings SoundManagerSettings::FromJson(const nlohmann::json& j) {
    SoundManagerSettings s;
    // An absent key leaves the class's initialiser in place, so MusicFadeTime stays 2.0.
    auto take = [&j](const char* key, auto& field) {
        if (j.contains(key)) j.at(key).get_to(field);
    };
    take("AutoPause", s.AutoPause);
    take("MusicVolumeCorrection", s.MusicVolumeCorrection);
    take("SoundVolumeCorrection", s.SoundVolumeCorrection);
    take("MusicFadeTime", s.MusicFadeTime);
    take("MusicAudioMixerGroup", s.MusicAudioMixerGroup);
    take("SoundAudioMixerGroup", s.SoundAudioMixerGroup);
    // The list is optional, but each row needs both members, as at() throws without them.
    if (j.contains("PreloadedLoadedClips"))
        for (const auto& row : j.at("PreloadedLoadedClips"))
            s.PreloadedLoadedClips.push_back(
                {row.at("bundle").get<std::string>(), row.at("asset").get<std::string>()});
    return s;
}

void SoundManagerSettings::LoadSettings() {
    _volumeMusic = engine::Prefs::GetFloat(kMusicVolumeKey, 0.5f);
    _volumeSound = engine::Prefs::GetFloat(kSoundVolumeKey, 0.5f);
    _mutedMusic = engine::Prefs::GetInt(kMusicMuteKey, 0) == 1;
    _mutedSound = engine::Prefs::GetInt(kSoundMuteKey, 0) == 1;
}

void SoundManagerSettings::SaveSettings() const {
    engine::Prefs::SetFloat(kMusicVolumeKey, _volumeMusic);
    engine::Prefs::SetFloat(kSoundVolumeKey, _volumeSound);
    engine::Prefs::SetInt(kMusicMuteKey, _mutedMusic ? 1 : 0);
    engine::Prefs::SetInt(kSoundMuteKey, _mutedSound ? 1 : 0);
}

}  // namespace jex
