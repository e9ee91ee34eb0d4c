#pragma once
// A sprite: a rectangle of a texture (in pixels, from the texture's bottom left) and its pivot (as
// fractions of the rectangle). In a bundle a sprite names a texture asset of the same bundle
// ("texture") or is a PNG of its own, with an optional "rect" [x, y, width, height] (the whole
// texture by default) and "pivot" [x, y] (the centre by default).
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Texture2D.h"

namespace engine {

class Sprite : public Object {
  public:
    static constexpr const char* kTypeName = "Engine.Sprite";
    Sprite(Texture2D* texture, Rect rect, Vector2 pivot) : texture_(texture), rect_(rect), pivot_(pivot) {}

    // Null once the texture's owner has released it.
    Texture2D* texture() const { return texture_.get(); }
    Rect rect() const { return rect_; }
    Vector2 pivot() const { return pivot_; }

  private:
    Ref<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_;
};

}  // namespace engine
