/*
 * Registers the component type under its name, with no fields.
 */
#include "ui/RendererSortingExposed.h"

namespace jex {

JEX_DEFINE_COMPONENT(RendererSortingExposed, engine::Component, "RendererSortingExposed", nullptr)

}  // namespace jex
