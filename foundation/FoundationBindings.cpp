#include "foundation/FoundationBindings.h"

#include "foundation/CacheBehaviour.h"
#include "foundation/FPS.h"
#include "foundation/JexDebug.h"
#include "foundation/ObjectPool.h"
#include "foundation/PoolController.h"

namespace jex {

jexlua::RegistrationList FoundationBindList() {
    return {&RegisterJexDebug, &RegisterLoggerHelper, &RegisterFPS, &RegisterObjectPool, &RegisterFileUtil,
            &RegisterPathUtil, &RegisterGameUtil,
            // Small containers and cached component lookups.
            &RegisterCacheBehaviour,
            // Cipher helpers.
            &RegisterRSAHelper};
}

engine::ComponentTypeList FoundationComponentTypes() {
    return {&JexDebug::StaticType, &FPS::StaticType, &ObjectPool::StaticType, &PoolController::StaticType,
            // Small containers and cached component lookups.
            &CacheBehaviour::StaticType};
}

}  // namespace jex
