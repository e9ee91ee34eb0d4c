/*
 * Registers the sprite renderer as a component type, declaring its sprite reference and colour for
 * the engine.
 */
#include "platform/engine/SpriteRenderer.h"

namespace engine {

namespace {
void Fields(ComponentType& t) {
    t.Reference("sprite", &SpriteRenderer::sprite).Field("color", &SpriteRenderer::color);
}
}  // namespace

JEX_DEFINE_COMPONENT(SpriteRenderer, Renderer, "Engine.SpriteRenderer", &Fields)

}  // namespace engine
