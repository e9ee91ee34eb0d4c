/*
 * Collects the addresses of the audio registrations and component types into lists; nothing is
 * registered until a caller works through them.
 */
#include "audio/AudioBindings.h"

#include "audio/MicrophoneManager.h"
#include "audio/SoundManager.h"

namespace jex {

jexlua::RegistrationList AudioBindList() {
    static const jexlua::RegistrationList list = {&RegisterSoundManager, &RegisterSMSound,
                                                  &RegisterMicrophoneManager};
    return list;
}

engine::ComponentTypeList AudioComponentTypes() {
    return {&SoundManager::StaticType, &MicrophoneManager::StaticType};
}

}  // namespace jex
