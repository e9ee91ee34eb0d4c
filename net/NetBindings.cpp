#include "net/NetBindings.h"

namespace jex {

jexlua::RegistrationList NetBindList() {
    return {&RegisterPacketUtil, &RegisterPbprocApi};
}

engine::ComponentTypeList NetComponentTypes() {
    return {};
}

}  // namespace jex
