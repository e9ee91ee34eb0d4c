#pragma once
// A scroll view that tells one listener where a drag left it: after the scroll view's own end of
// drag, endDragCallback gets the vertical normalised position (the horizontal one for a view that
// scrolls only sideways, 0 for one that scrolls neither way), so a list can snap or page.
#include <functional>

#include "platform/engine/ScrollRect.h"

namespace jex {

class CustomScrollRect : public engine::ScrollRect {
    JEX_COMPONENT(CustomScrollRect)
  public:
    std::function<void(float)> endDragCallback;

    void HandleEndDrag(engine::PointerEventData& data) override;

  protected:
    void OnDestroy() override;
};

}  // namespace jex
