#include "platform/lua/Binding.h"
#include "script/NativeManager.h"
#include "script/ScriptBindings.h"

namespace jex {

void RegisterNativeManager(lua_State* L) {
    jexlua::Class<NativeManager, ScriptBehaviour>(L, "NativeManager")
        .StaticProperty<&NativeManager::Instance>("Instance")
        .Method<&NativeManager::Init>("Init")
        .Method<&NativeManager::DownloadAPK>("DownloadAPK")
        .Method<&NativeManager::GetDownloadApkProgress>("GetDownloadApkProgress")
        .Method<&NativeManager::isWifi>("isWifi")
        .Method<&NativeManager::GetUniqueIdentifier>("GetUniqueIdentifier")
        .Method<&NativeManager::InitSpeech>("InitSpeech")
        .Method<&NativeManager::StartRecognize>("StartRecognize")
        .Method<&NativeManager::StopRecognize>("StopRecognize")
        .Method<&NativeManager::SpeechResult>("SpeechResult");
}

}  // namespace jex
