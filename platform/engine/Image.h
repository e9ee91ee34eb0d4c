#pragma once
// An image: a graphic showing a sprite (or a plain rectangle without one) over its rectangle, or
// a part of it (Filled: fillAmount of the width or height, from the fill origin).
#include "platform/engine/Graphic.h"
#include "platform/engine/Sprite.h"

namespace engine {

class Image : public Graphic {
    JEX_COMPONENT(Image)
  public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical };

    Sprite* sprite() const { return sprite_.get(); }
    void setSprite(Sprite* s);
    Type imageType() const { return type_; }
    void setImageType(Type t);
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod m);
    // 0: from the left (bottom), 1: from the right (top).
    int fillOrigin() const { return fillOrigin_; }
    void setFillOrigin(int o);
    // Clamped to 0 .. 1.
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float a);

    // The sprite's own size in pixels; (0, 0) without a sprite.
    Vector2 nativeSize() const;
    // Gives the rectangle the sprite's own size (the anchors meet at anchorMin); nothing without a
    // sprite.
    void SetNativeSize();

  protected:
    void OnPopulateMesh(VertexHelper& vh) override;

  private:
    friend void ImageFields(ComponentType& t);
    Ref<Sprite> sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    int fillOrigin_ = 0;
    float fillAmount_ = 1;
};

}  // namespace engine
