#pragma once
// Draws one sprite in the world, tinted by a colour.
#include "platform/engine/Math.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
    JEX_COMPONENT(SpriteRenderer)
  public:
    Ref<Sprite> sprite;
    Color color = Color::white();
};

}  // namespace engine
