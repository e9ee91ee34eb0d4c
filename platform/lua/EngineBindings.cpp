#include "platform/lua/EngineBindings.h"

#include "platform/lua/EngineBindingsInternal.h"

namespace jexlua {

RegistrationList EngineBindList() {
    return {&RegisterEngineValues,   &RegisterEngineObjects, &RegisterEngineWaits,
            &RegisterEngineServices, &RegisterEngineRandom,  &RegisterEngineAssets};
}

RegistrationList EngineUIBindList() {
    return {};
}

}  // namespace jexlua
