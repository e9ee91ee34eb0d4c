#include "foundation/FoundationBindings.h"

#include "foundation/FPS.h"
#include "foundation/JexDebug.h"

namespace jex {

jexlua::RegistrationList FoundationBindList() {
    return {&RegisterJexDebug, &RegisterLoggerHelper, &RegisterFPS,
            &RegisterFileUtil, &RegisterPathUtil,     &RegisterGameUtil};
}

engine::ComponentTypeList FoundationComponentTypes() {
    return {&JexDebug::StaticType, &FPS::StaticType};
}

}  // namespace jex
