#pragma once
// The transform of a user-interface object: a rectangle placed relative to anchors in its parent's
// rectangle.
//
//   auto* rt = static_cast<RectTransform*>(obj->transform());
//   rt->anchorMin = {0, 0}; rt->anchorMax = {1, 1};   // stretched over the parent
//   rt->setOffsetMin({0, 0}); rt->setOffsetMax({0, 0});
//   Rect r = rt->rect();                              // in its own local space, around the pivot
//
// localPosition stays the placement's truth, so code that moves a transform moves a rectangle the
// same way. anchoredPosition is the pivot's offset from the anchors' reference point in the
// parent's rectangle; the anchors' reference point moves when the parent's rectangle, the anchors
// or the pivot change, and the rectangle then keeps its anchored position (localPosition follows,
// at the next read of the geometry). A new parent keeps the local values, as SetParent does.
#include <array>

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
    // The size beyond the anchors' own (the full size when the anchors meet).
    Vector2 sizeDelta{100, 100};

    // The pivot's offset from the anchors' reference point.
    Vector2 anchoredPosition() const;
    void setAnchoredPosition(Vector2 p);
    // The lower-left and upper-right corners relative to the lower-left and upper-right anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void setOffsetMin(Vector2 v);
    void setOffsetMax(Vector2 v);

    // The rectangle in local space: (-pivot * size, size).
    Rect rect() const;
    Vector2 size() const;
    // Sets the size along one axis (0 x, 1 y) keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Corners in local and in world space: lower left, upper left, upper right, lower right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    // Brings localPosition in line with the anchors' reference point (see the note above).
    void Refresh() const;
    // Refresh of t's rectangles and every one above it, from the top: world-space reads after it
    // see the present layout.
    static void RefreshUpward(const Transform* t);

  protected:
    void OnParentChanged() override;

  private:
    friend struct RectTransformAccess;
    // The anchors' reference point in the parent's local space.
    Vector2 AnchorReference() const;
    // localPosition's x and y as the last refresh left them, and the anchored position then; a
    // localPosition written since counts as the truth.
    mutable Vector2 syncedLocal_{};
    mutable Vector2 anchored_{};
    mutable bool synced_ = false;
};

}  // namespace engine
