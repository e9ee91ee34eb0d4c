/*
 * Publishes the sound manager to Lua scripts as one class whose functions forward to SoundManager.
 * Most entries name a SoundManager function directly. PlaySound and PlaySoundUI are overloaded in
 * C++, so each overload gets a small wrapper with a name of its own, and the wrappers are then
 * joined again under one Lua name.
 */
#include "audio/AudioBindings.h"
#include "audio/SoundManager.h"
#include "platform/lua/Binding.h"

namespace jex {

namespace {
using Handle = std::shared_ptr<SMSound>;

// A bare &SoundManager::PlaySound would not say which overload is meant; the parameter type of
// this wrapper picks the clip one.
Handle PlayClip(engine::AudioClip* clip) {
    return SoundManager::PlaySound(clip);
}
Handle PlayNamed(const std::string& name) {
    return SoundManager::PlaySound(name);
}
// Two strings, bundle first, set this overload apart from PlayNamed, which takes one.
Handle PlayBundled(const std::string& bundle, const std::string& name) {
    return SoundManager::PlaySound(bundle, name);
}
Handle PlayClipUI(engine::AudioClip* clip) {
    return SoundManager::PlaySoundUI(clip);
}
Handle PlayNamedUI(const std::string& name) {
    return SoundManager::PlaySoundUI(name);
}
Handle PlayBundledUI(const std::string& bundle, const std::string& name) {
    return SoundManager::PlaySoundUI(bundle, name);
}
// Takes the manager as its first parameter so that it can be registered as a method. The handle
// comes by value, so this call keeps its own share of the sound until Stop returns.
void StopHandle(SoundManager& m, Handle s) {
    m.Stop(s);
}
}  // namespace

void RegisterSoundManager(lua_State* L) {
    // The quoted names are what scripts use: renaming one breaks the scripts that call it, while
    // the C++ function behind it can change freely.
    jexlua::Class<SoundManager, engine::Component>(L, "SoundManager")
        .StaticProperty<&SoundManager::Instance>("Instance")
        .Static<&SoundManager::IsValid>("IsValid")
        .Static<&SoundManager::PlayMusic>("PlayMusic")
        .Static<&SoundManager::PauseMusic>("PauseMusic")
        .Static<&SoundManager::UnPauseMusic>("UnPauseMusic")
        .Static<&SoundManager::StopMusic>("StopMusic")
        .StaticOverloads<&PlayClip, &PlayNamed, &PlayBundled>("PlaySound")
        .StaticOverloads<&PlayClipUI, &PlayNamedUI, &PlayBundledUI>("PlaySoundUI")
        .Static<&SoundManager::PlaySoundWithDelay>("PlaySoundWithDelay")
        .Static<&SoundManager::PlayChatSound>("PlayChatSound")
        .Static<&SoundManager::LoadSound>("LoadSound")
        .Static<&SoundManager::UnloadSound>("UnloadSound")
        .Static<&SoundManager::Pause>("Pause")
        .Static<&SoundManager::UnPause>("UnPause")
        .Static<&SoundManager::StopAllPausableSounds>("StopAllPausableSounds")
        .Static<&SoundManager::SetMusicVolume>("SetMusicVolume")
        .Static<&SoundManager::SetSoundVolume>("SetSoundVolume")
        .Static<&SoundManager::SetMusicMuted>("SetMusicMuted")
        .Static<&SoundManager::SetSoundMuted>("SetSoundMuted")
        .Static<&SoundManager::GetMusicVolume>("GetMusicVolume")
        .Static<&SoundManager::GetSoundVolume>("GetSoundVolume")
        .Static<&SoundManager::GetMusicMuted>("GetMusicMuted")
        .Static<&SoundManager::GetSoundMuted>("GetSoundMuted")
        .Method<&StopHandle>("Stop");
}

}  // namespace jex
