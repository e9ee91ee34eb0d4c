#pragma once
// Sound tests: effect and music bundles written into the package's platform folder as jexpack writes
// them (one WAV clip each), and the sound manager made fresh.
#include <string>

#include "audio/SoundManager.h"
#include "platform/engine/AssetBundleWriter.h"
#include "tests/startup/BundleFixture.h"
#include "tests/support/Wav.h"

namespace jextest {

// Base is the engine fixture, or one built on it (the Lua one).
template <class Base>
class AudioTestOf : public BundleTestOf<Base> {
  protected:
    // A bundle holding the clip `asset` of seconds at 1,000 Hz.
    void ClipBundle(const std::string& bundle, const std::string& asset, double seconds = 1.0) {
        engine::AssetBundleWriter w(bundle);
        w.Add(asset, engine::AssetKind::Audio,
              Wav(static_cast<std::uint32_t>(seconds * 1000), 1, 1000, {8000}));
        this->WriteBytes(this->PlatformFolder() / bundle, w.Finish());
    }
    // "sounds/<lower name>.u3d", as an effect played by name alone is looked for.
    void Effect(const std::string& name, double seconds = 1.0) {
        std::string lower = name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        ClipBundle("sounds/" + lower + ".u3d", name, seconds);
    }
    void Music(const std::string& name, double seconds = 10.0) {
        ClipBundle("music/" + name + ".u3d", name, seconds);
    }

    static jex::SoundManager* Manager() { return jex::SoundManager::Instance(); }
};

using AudioTest = AudioTestOf<EngineTest>;

}  // namespace jextest
