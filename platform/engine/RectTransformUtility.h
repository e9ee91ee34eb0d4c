#pragma once
// Screen points and UI rectangles: a screen point meets a rectangle's plane along the ray of the
// camera that shows it (straight into the screen for a null camera: a canvas in screen pixels).
#include <optional>

#include "platform/engine/Math.h"

namespace engine {

class Camera;
class RectTransform;

class RectTransformUtility {
  public:
    // Where the screen point's ray meets the rectangle's plane, in world space; nothing when it
    // runs along the plane or meets it behind the camera.
    static std::optional<Vector3> ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                                     Vector2 screen, const Camera* cam);
    // The same point in the rectangle's local space (x, y).
    static std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                     Vector2 screen, const Camera* cam);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen, const Camera* cam);
    // A world point on the screen: through the camera, or its x and y for a null camera.
    static Vector2 WorldToScreenPoint(const Camera* cam, Vector3 world);
};

}  // namespace engine
