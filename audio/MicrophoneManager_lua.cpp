/*
 * Exposes the microphone manager to Lua: scripts reach the object through the Instance property,
 * and two wrappers adapt the calls whose C++ form does not fit a plain method binding.
 */
#include "audio/AudioBindings.h"
#include "audio/MicrophoneManager.h"
#include "platform/lua/Binding.h"

namespace jex {

namespace {
// Scripts call it on the instance; the decoding needs none.
engine::AudioClip* Decode(MicrophoneManager&, const std::vector<std::uint8_t>& data, int sampleSize,
                          int channels) {
    return MicrophoneManager::DecodeRecord(data, sampleSize, channels);
}
// The callback is optional.
void Upload(MicrophoneManager& m, const std::string& url, const std::string& roleid, const std::string& rand,
            const std::string& code, std::optional<std::function<void(const std::string&)>> callback) {
    // A call without a callback passes an empty std::function, the form UploadRecord takes for no
    // callback.
    m.UploadRecord(url, roleid, rand, code, callback.value_or(nullptr));
}
}  // namespace

void RegisterMicrophoneManager(lua_State* L) {
    // Upload and Decode take the manager as their first parameter, which lets them be bound as
    // methods.
    jexlua::Class<MicrophoneManager, engine::Component>(L, "MicrophoneManager")
        .StaticProperty<&MicrophoneManager::Instance>("Instance")
        .Method<&MicrophoneManager::RecordStart>("RecordStart")
        .Method<&MicrophoneManager::RecordEnd>("RecordEnd")
        .Method<&MicrophoneManager::GetChannels>("GetChannels")
        .Method<&Upload>("UploadRecord")
        .Method<&Decode>("DecodeRecord");
}

}  // namespace jex
