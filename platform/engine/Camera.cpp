#include "platform/engine/Camera.h"

#include <cmath>

#include "platform/engine/EngineInternal.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace engine {

namespace {
void CameraFields(ComponentType& t) {
    t.Field("cullingMask", &Camera::cullingMask)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("aspect", &Camera::aspect);
}
}  // namespace

JEX_DEFINE_COMPONENT(Camera, Component, "Engine.Camera", &CameraFields)

Camera* Camera::main() {
    for (const auto& o : State().objects) {
        if (!o->alive() || o->tag != kMainCameraTag || !o->activeInHierarchy()) continue;
        for (Camera* c : o->GetComponents<Camera>())
            if (c->isLive()) return c;
    }
    return nullptr;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform* t = transform();
    const Vector3 local = t->rotation().Inverse().Rotate(world - t->position());
    float halfHeight = orthographicSize;
    if (!orthographic) {
        constexpr float kHalfDegToRad = 3.14159265358979f / 360.0f;
        halfHeight = local.z * std::tan(fieldOfView * kHalfDegToRad);
    }
    const float halfWidth = halfHeight * aspect;
    return {local.x / (2 * halfWidth) + 0.5f, local.y / (2 * halfHeight) + 0.5f, local.z};
}

}  // namespace engine
