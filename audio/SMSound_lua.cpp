/*
 * Binds the sound handle to Lua, with its state as fields and its chaining operations as methods.
 */
#include "audio/AudioBindings.h"
#include "audio/SMSound.h"
#include "platform/lua/Binding.h"

namespace jex {

void RegisterSMSound(lua_State* L) {
    // A script's write to the SelfVolume field changes only the stored factor; the SetVolume
    // method also changes the player's volume at once. Likewise Stop ends the sound through the
    // manager, while the IsValid field is just the flag.
    jexlua::Class<SMSound>(L, "SMSound")
        .Field<&SMSound::assetBundleName>("assetBundleName")
        .Field<&SMSound::Name>("Name")
        .Field<&SMSound::Source>("Source")
        .Field<&SMSound::IsLoading>("IsLoading")
        .Field<&SMSound::LoadingCoroutine>("LoadingCoroutine")
        .Field<&SMSound::IsPossessedLoading>("IsPossessedLoading")
        .Field<&SMSound::SelfVolume>("SelfVolume")
        .Field<&SMSound::IsAttachedToTransform>("IsAttachedToTransform")
        .Field<&SMSound::Attach>("Attach")
        .Field<&SMSound::IsValid>("IsValid")
        .Method<&SMSound::GetVolume>("GetVolume")
        .Method<&SMSound::SetVolume>("SetVolume")
        .Method<&SMSound::SetLooped>("SetLooped")
        .Method<&SMSound::SetPausable>("SetPausable")
        .Method<&SMSound::Set3D>("Set3D")
        .Method<&SMSound::AttachToObject>("AttachToObject")
        .Method<&SMSound::SetPosition>("SetPosition")
        .Method<&SMSound::Stop>("Stop");
}

}  // namespace jex
