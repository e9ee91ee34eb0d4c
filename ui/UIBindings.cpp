#include "ui/UIBindings.h"

namespace jex {

jexlua::RegistrationList UIBindList() {
    static const jexlua::RegistrationList list = {};
    return list;
}

engine::ComponentTypeList UIComponentTypes() {
    return {};
}

}  // namespace jex
