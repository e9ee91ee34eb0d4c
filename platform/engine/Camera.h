#pragma once
// A camera: the layers it draws, the main-camera lookup, and its view of the world.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class Camera : public Component {
    JEX_COMPONENT(Camera)
  public:
    // Bit n set: layer n is drawn. All layers by default.
    std::int32_t cullingMask = -1;

    // The main camera: the first live camera (enabled, on an object active in the hierarchy), in
    // creation order, whose object is tagged "MainCamera"; null when there is none.
    static Camera* main();
    static constexpr const char* kMainCameraTag = "MainCamera";

    // The view (a minimal model, what world effects need): the camera looks along its transform's
    // forward axis (+z), with +y up. Perspective with a vertical field of view, or orthographic with
    // half the view's height; aspect is width / height.
    bool orthographic = false;
    float orthographicSize = 5;
    float fieldOfView = 60;
    float aspect = 16.0f / 9.0f;
    // Where a world point lies in the view: x and y from 0 to 1 across it (0 at the left and
    // bottom), z its distance in front of the camera along the view axis.
    Vector3 WorldToViewportPoint(Vector3 world) const;
};

}  // namespace engine
