#include "startup/StartupBindings.h"

namespace jex {

jexlua::RegistrationList StartupBindList() {
    return {};
}

engine::ComponentTypeList StartupComponentTypes() {
    return {};
}

}  // namespace jex
