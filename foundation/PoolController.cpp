/*
 * Defines PoolController as a component type whose declared fields are key and layer, not
 * handedOut.
 */
#include "foundation/PoolController.h"

namespace jex {

namespace {
void Fields(engine::ComponentType& t) {
    t.Field("key", &PoolController::key).Field("layer", &PoolController::layer);
}
}  // namespace

JEX_DEFINE_COMPONENT(PoolController, engine::Component, "PoolController", &Fields)

}  // namespace jex
