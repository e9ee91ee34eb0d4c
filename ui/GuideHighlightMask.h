#pragma once
// The guide's mask: darkens its whole rectangle but for a hole over one target element, and lets
// touches through only inside the target. The hole follows the target as it moves or changes size,
// and the mask disappears while the target is gone or inactive.
#include "platform/engine/Camera.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/RectTransform.h"

namespace jex {

class GuideHighlightMask : public engine::Graphic {
    JEX_COMPONENT(GuideHighlightMask)
  public:
    engine::Ref<engine::RectTransform> targetRectTransform;
    // Let touches through inside the target only; false blocks them everywhere.
    bool raycastTargetRect = true;
    // The UI camera, the UI manager's when none is set.
    engine::Ref<engine::Camera> uiCamera;

    // True: the mask takes the hit and blocks what is under it.
    bool AcceptsHit(engine::Vector2 screenPoint, engine::Camera* eventCamera) const override;

    // The hole as last placed: centre in the mask's local space, the target's own size.
    engine::Vector2 targetCenter() const { return _targetCenter; }
    engine::Vector2 targetSize() const { return _targetSize; }
    bool isValid() const { return _isValid; }

  protected:
    void OnFrame() override;
    void OnPopulateMesh(engine::VertexHelper& vh) override;

  private:
    // A target that is there and active in the hierarchy.
    engine::RectTransform* LiveTarget() const;

    engine::Vector3 _targetPosition{};
    engine::Vector2 _targetCenter{};
    engine::Vector2 _targetSize{};
    bool _isValid = false;
};

}  // namespace jex
