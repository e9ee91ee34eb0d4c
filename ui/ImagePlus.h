#pragma once
// An image that takes hits only inside the polygon of the 2D polygon collider on its object, so
// that a button of any shape can sit among others without its rectangle's corners stealing touches.
#include <vector>

#include "platform/engine/Image.h"
#include "platform/engine/Physics.h"
#include "platform/engine/RectTransform.h"

namespace jex {

class ImagePlus : public engine::Image {
    JEX_COMPONENT(ImagePlus)
  public:
    // Both taken at creation.
    engine::Ref<engine::PolygonCollider2D> m_collider;
    engine::Ref<engine::RectTransform> m_rectTransform;

    // Inside the collider's polygon; no hit at all without a collider.
    bool AcceptsHit(engine::Vector2 screenPoint, engine::Camera* eventCamera) const override;
    // The screen point in the image's local space, inside polyPoints (local too) by the even-odd
    // rule.
    bool ContainsPoint(const std::vector<engine::Vector2>& polyPoints, engine::Vector2 screenPoint,
                       engine::Camera* eventCamera) const;

  protected:
    void OnCreate() override;
};

}  // namespace jex
