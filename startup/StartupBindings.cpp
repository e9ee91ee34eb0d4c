#include "startup/StartupBindings.h"

namespace jex {

jexlua::RegistrationList StartupBindList() {
    return {&RegisterGameConfig, &RegisterRemoteGameConfig, &RegisterDictStrStr};
}

engine::ComponentTypeList StartupComponentTypes() {
    return {};
}

}  // namespace jex
