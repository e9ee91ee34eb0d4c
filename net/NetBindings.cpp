/*
 * Lists the script registrations and the one component type of the server connection.
 */
#include "net/NetBindings.h"

#include "net/JexGameClient.h"

namespace jex {

jexlua::RegistrationList NetBindList() {
    return {&RegisterPacketUtil, &RegisterPbprocApi, &RegisterJexGameClient};
}

engine::ComponentTypeList NetComponentTypes() {
    return {&JexGameClient::StaticType};
}

}  // namespace jex
