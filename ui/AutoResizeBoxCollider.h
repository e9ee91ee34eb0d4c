#pragma once
// Keeps the 3D box collider of a UI element as large as the element's rectangle, so that touches
// tested by physics meet the element as laid out. The box stands on the rectangle's bottom edge:
// the element's pivot is expected at the middle of that edge.
#include "platform/engine/Component.h"
#include "platform/engine/Physics.h"
#include "platform/engine/RectTransform.h"

namespace jex {

class AutoResizeBoxCollider : public engine::Component {
    JEX_COMPONENT(AutoResizeBoxCollider)
  public:
    // Taken before the first frame step.
    engine::Ref<engine::RectTransform> m_transform;
    engine::Ref<engine::BoxCollider> m_boxCollider;
    // The rectangle last read, and the size last given to the box.
    engine::Rect m_rect{};
    float m_width = 0;
    float m_height = 0;

    // The box follows a size that changed; an unchanged size leaves the collider untouched.
    void ResizeCollider();

  protected:
    void OnStart() override;
    void OnFrame() override;
};

}  // namespace jex
