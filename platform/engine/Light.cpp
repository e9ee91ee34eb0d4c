/*
 * Registers the light component under its type name with three named fields, which a template can
 * fill.
 */
#include "platform/engine/Light.h"

#include "platform/engine/JsonValues.h"

namespace engine {

namespace {
void LightFields(ComponentType& t) {
    t.Field("color", &Light::color).Field("intensity", &Light::intensity).Field("range", &Light::range);
}
}  // namespace

JEX_DEFINE_COMPONENT(Light, Component, "Engine.Light", &LightFields)

}  // namespace engine
