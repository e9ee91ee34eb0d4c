/*
 * Finds the main camera and converts points between world, viewport and screen space. Viewport
 * space is the hub: world and screen conversions are each written against it, and
 * WorldToScreenPoint and ScreenToWorldPoint chain the two. The pixel rectangle is worked out from
 * the current screen size on every call, so no result outlives a resize.
 */
#include "platform/engine/Camera.h"

#include <cmath>
#include <numbers>

#include "platform/engine/Application.h"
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
        .Field("aspect", &Camera::aspect)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("rect", &Camera::rect)
        .Field("depth", &Camera::depth);
}

float TanHalfFov(float degrees) {
    // Halves the angle and turns it into radians in one factor: 60 degrees gives tan(30 degrees),
    // about 0.577.
    return std::tan(degrees * std::numbers::pi_v<float> / 360.0f);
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

Rect Camera::pixelRect() const {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

int Camera::pixelWidth() const {
    return static_cast<int>(pixelRect().width);
}

int Camera::pixelHeight() const {
    return static_cast<int>(pixelRect().height);
}

float Camera::viewAspect() const {
    if (aspect > 0) return aspect;
    Rect r = pixelRect();
    // A rectangle without height counts as square, which avoids a division by zero.
    return r.height > 0 ? r.width / r.height : 1;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Transform* t = transform();
    // Only rotation and position are undone, so local is in world units whatever the transform's
    // scale.
    Vector3 local = t->rotation().Inverse().Rotate(world - t->position());
    // A perspective view grows with depth: at 60 degrees and local.z 10, halfH is about 5.77, so a
    // point 5.77 up lands at viewport y 1. Behind the camera local.z and halfH are negative, which
    // mirrors x and y; callers must look at the sign of z.
    float halfH = orthographic ? orthographicSize : local.z * TanHalfFov(fieldOfView);
    float halfW = halfH * viewAspect();
    // At depth 0 a perspective view has no extent, so the centre is returned instead of a division
    // by zero.
    if (halfH == 0 || halfW == 0) return {0.5f, 0.5f, local.z};
    return {0.5f + local.x / (2 * halfW), 0.5f + local.y / (2 * halfH), local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    float halfH = orthographic ? orthographicSize : v.z * TanHalfFov(fieldOfView);
    float halfW = halfH * viewAspect();
    Vector3 local{(v.x - 0.5f) * 2 * halfW, (v.y - 0.5f) * 2 * halfH, v.z};
    Transform* t = transform();
    return t->position() + t->rotation().Rotate(local);
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect r = pixelRect();
    return {r.width != 0 ? (s.x - r.x) / r.width : 0, r.height != 0 ? (s.y - r.y) / r.height : 0, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    Transform* t = transform();
    Quaternion rot = t->rotation();
    Vector3 forward = rot.Rotate({0, 0, 1});
    if (orthographic) {
        Vector3 v = ScreenToViewportPoint(screen);
        // Orthographic rays are parallel, so the origin moves with the screen point, on the plane
        // through the camera at depth 0.
        return {ViewportToWorldPoint({v.x, v.y, 0}), forward};
    }
    // Depth 1 serves only to get a direction, since points at other positive depths under the same
    // pixel lie on the same line.
    Vector3 far = ScreenToWorldPoint({screen.x, screen.y, 1});
    Vector3 origin = t->position();
    Vector3 d = far - origin;
    float len = d.magnitude();
    return {origin, len > 0 ? d * (1 / len) : forward};
}

}  // namespace engine
