#include "platform/lua/EngineBindings.h"

#include "platform/lua/EngineBindingsInternal.h"

namespace jexlua {

RegistrationList EngineBindList() {
    return {&RegisterEngineValues,   &RegisterEngineObjects, &RegisterEngineWaits,
            &RegisterEngineServices, &RegisterEngineRandom,  &RegisterEngineAssets,
            &RegisterEngineInput,    &RegisterEngineAudio,   &RegisterEngineWeb};
}

RegistrationList EngineUIBindList() {
    return {&RegisterEngineCanvas, &RegisterEngineGraphics, &RegisterEngineEvents};
}

}  // namespace jexlua
