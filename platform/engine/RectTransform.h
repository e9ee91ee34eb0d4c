#pragma once
// The transform of a user-interface object: a rectangle placed relative to anchors in its parent's
// rectangle. For now the values that templates and scripts set; the UI toolkit lays them out.
#include "platform/engine/Transform.h"

namespace engine {

class RectTransform : public Transform {
    JEX_COMPONENT(RectTransform)
  public:
    // Corners of the anchor rectangle, as fractions of the parent's rectangle.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    // The point that the position places, as fractions of this rectangle.
    Vector2 pivot{0.5f, 0.5f};
    // The pivot's offset from the anchors' reference point.
    Vector2 anchoredPosition{};
    // The size beyond the anchors' own (the full size when the anchors meet).
    Vector2 sizeDelta{100, 100};
};

}  // namespace engine
