#pragma once
// A camera: the layers it draws, the main-camera lookup, and its view of the world.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length
};

class Camera : public Component {
    JEX_COMPONENT(Camera)
  public:
    // Bit n set: layer n is drawn. All layers by default.
    std::int32_t cullingMask = -1;

    // The main camera: the first live camera (enabled, on an object active in the hierarchy), in
    // creation order, whose object is tagged "MainCamera"; null when there is none.
    static Camera* main();
    static constexpr const char* kMainCameraTag = "MainCamera";

    // The view: the camera looks along its transform's forward axis (+z), with +y up; its
    // transform's scale plays no part. Perspective with a vertical field of view (degrees), or
    // orthographic with half the view's height.
    bool orthographic = false;
    float orthographicSize = 5;
    float fieldOfView = 60;
    // Width / height of the view; 0 or less: that of the camera's part of the screen.
    float aspect = 0;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Rect rect{0, 0, 1, 1};  // the part of the screen it draws, as fractions
    float depth = 0;        // cameras of greater depth draw later (on top)

    // ---- screen and viewport conversions -------------------------------------------------------
    // Screen points are pixels from the screen's lower-left corner, viewport points fractions of
    // the view (0 at the left and bottom); the z of either is the distance in front of the camera
    // along its forward.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // aspect, or the pixel rectangle's when it is not set.
    float viewAspect() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // The ray from the camera through a screen point (z ignored).
    Ray ScreenPointToRay(Vector3 screen) const;
};

}  // namespace engine
