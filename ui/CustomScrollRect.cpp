#include "ui/CustomScrollRect.h"

namespace jex {

JEX_DEFINE_COMPONENT(CustomScrollRect, engine::ScrollRect, "CustomScrollRect", nullptr)

void CustomScrollRect::HandleEndDrag(engine::PointerEventData& data) {
    ScrollRect::HandleEndDrag(data);
    if (!endDragCallback) return;
    // A copy: the callback may replace itself or destroy the view.
    auto callback = endDragCallback;
    if (vertical)
        callback(verticalNormalizedPosition());
    else if (horizontal)
        callback(horizontalNormalizedPosition());
    else
        callback(0);
}

void CustomScrollRect::OnDestroy() {
    // Dropped first, so that nothing the scroll view does while it goes reaches the listener.
    endDragCallback = nullptr;
    ScrollRect::OnDestroy();
}

}  // namespace jex
