/*
 * Defines the Empty4Raycast component type on engine::Graphic, without a field setup function.
 */
#include "ui/Empty4Raycast.h"

namespace jex {

JEX_DEFINE_COMPONENT(Empty4Raycast, engine::Graphic, "Empty4Raycast", nullptr)

}  // namespace jex
