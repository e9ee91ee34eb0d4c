#include "audio/AudioBindings.h"

namespace jex {

jexlua::RegistrationList AudioBindList() {
    static const jexlua::RegistrationList list = {};
    return list;
}

engine::ComponentTypeList AudioComponentTypes() {
    return {};
}

}  // namespace jex
