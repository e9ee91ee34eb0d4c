#include "channel/ChannelBindings.h"

namespace jex {

jexlua::RegistrationList ChannelBindList() {
    static const jexlua::RegistrationList list = {};
    return list;
}

engine::ComponentTypeList ChannelComponentTypes() {
    return {};
}

}  // namespace jex
