#pragma once
// The sound manager's settings: the packaged data asset "SoundManagerSettings" (its values are set
// outside this system) and the player's volumes and mute switches, kept in stored preferences.
//
// The asset's JSON fields are those below; "PreloadedLoadedClips" lists clips as
// [{"bundle": "sounds/hit.u3d", "asset": "hit"}, ...].
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/AudioClip.h"

namespace jex {

class SoundManagerSettings {
  public:
    static constexpr const char* kResourceName = "SoundManagerSettings";
    static constexpr const char* kMusicVolumeKey = "Jex_SM_MusicVolume";
    static constexpr const char* kSoundVolumeKey = "Jex_SM_SoundVolume";
    static constexpr const char* kMusicMuteKey = "Jex_SM_MusicMute";
    static constexpr const char* kSoundMuteKey = "Jex_SM_SoundMute";

    struct ClipRef {
        std::string bundle;
        std::string asset;
    };

    // The fields of the data asset; missing ones keep their defaults. Throws nlohmann::json's errors
    // for fields of the wrong type.
    static SoundManagerSettings FromJson(const nlohmann::json& j);

    // The stored values, defaults 0.5 and not muted; a mute reads as on only when stored as 1.
    void LoadSettings();
    // Into the stored preferences, which the engine writes at the end of the frame.
    void SaveSettings() const;

    bool AutoPause = true;
    float MusicVolumeCorrection = 1.0f;
    float SoundVolumeCorrection = 1.0f;
    float MusicFadeTime = 2.0f;
    std::string MusicAudioMixerGroup;
    std::string SoundAudioMixerGroup;
    std::vector<ClipRef> PreloadedLoadedClips;

    float _volumeMusic = 0.5f;
    float _volumeSound = 0.5f;
    bool _mutedMusic = false;
    bool _mutedSound = false;
};

}  // namespace jex
