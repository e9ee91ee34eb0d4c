#include "platform/engine/Camera.h"

namespace engine {

namespace {
void CameraFields(ComponentType& t) {
    t.Field("cullingMask", &Camera::cullingMask);
}
}  // namespace

JEX_DEFINE_COMPONENT(Camera, Component, "Engine.Camera", &CameraFields)

}  // namespace engine
