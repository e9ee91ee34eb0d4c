#include <string>
#include <tuple>

#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioListener.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Microphone.h"
#include "platform/lua/Binding.h"
#include "platform/lua/EngineBindingsInternal.h"

namespace jexlua {

namespace {
using namespace engine;

struct MicrophoneType {};

// Scripts pass nil for the default device.
std::string Device(const std::optional<std::string>& d) {
    return d.value_or("");
}
std::tuple<int, int> MicCaps(std::optional<std::string> device) {
    int minF = 0, maxF = 0;
    Microphone::GetDeviceCaps(Device(device), minF, maxF);
    return {minF, maxF};
}
AudioClip* MicStart(std::optional<std::string> device, bool loop, int lengthSec, int frequency) {
    return Microphone::Start(Device(device), loop, lengthSec, frequency);
}
void MicEnd(std::optional<std::string> device) {
    Microphone::End(Device(device));
}
bool MicIsRecording(std::optional<std::string> device) {
    return Microphone::IsRecording(Device(device));
}
int MicPosition(std::optional<std::string> device) {
    return Microphone::GetPosition(Device(device));
}
AudioClip* ClipOf(const AudioSource& s) {
    return s.clip.get();
}
void SetClipOf(AudioSource& s, AudioClip* c) {
    s.clip = Ref<AudioClip>(c);
}
}  // namespace

void RegisterEngineAudio(lua_State* L) {
    Class<AudioClip, Object>(L, "Engine.AudioClip")
        .Property<&AudioClip::samples>("samples")
        .Property<&AudioClip::channels>("channels")
        .Property<&AudioClip::frequency>("frequency")
        .Property<&AudioClip::length>("length")
        .Property<&AudioClip::preloadAudioData>("preloadAudioData")
        .Method<&AudioClip::LoadAudioData>("LoadAudioData")
        .Method<&AudioClip::UnloadAudioData>("UnloadAudioData");
    Class<AudioSource, Component>(L, "Engine.AudioSource")
        .Property<&ClipOf, &SetClipOf>("clip")
        .Field<&AudioSource::volume>("volume")
        .Field<&AudioSource::mute>("mute")
        .Field<&AudioSource::loop>("loop")
        .Field<&AudioSource::priority>("priority")
        .Field<&AudioSource::playOnAwake>("playOnAwake")
        .Field<&AudioSource::spatialBlend>("spatialBlend")
        .Field<&AudioSource::ignoreListenerPause>("ignoreListenerPause")
        .Property<&AudioSource::isPlaying>("isPlaying")
        .Property<&AudioSource::time, &AudioSource::setTime>("time")
        .Property<&AudioSource::timeSamples, &AudioSource::setTimeSamples>("timeSamples")
        .Method<&AudioSource::Play>("Play")
        .Method<&AudioSource::Stop>("Stop")
        .Method<&AudioSource::Pause>("Pause")
        .Method<&AudioSource::UnPause>("UnPause");
    Class<AudioListener, Component>(L, "Engine.AudioListener")
        .StaticProperty<&AudioListener::pause, &AudioListener::setPause>("pause")
        .StaticProperty<&AudioListener::volume, &AudioListener::setVolume>("volume");
    Class<MicrophoneType>(L, "Engine.Microphone")
        .StaticProperty<&Microphone::devices>("devices")
        .Static<&MicCaps>("GetDeviceCaps")
        .Static<&MicStart>("Start")
        .Static<&MicEnd>("End")
        .Static<&MicIsRecording>("IsRecording")
        .Static<&MicPosition>("GetPosition");
}

}  // namespace jexlua
