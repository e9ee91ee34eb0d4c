#include "platform/engine/RectTransformUtility.h"

#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/RectTransform.h"

namespace engine {

namespace {
float Dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
}  // namespace

std::optional<Vector3> RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                                                Vector2 screen,
                                                                                const Camera* cam) {
    RectTransform::RefreshUpward(&rect);
    Ray ray = cam ? cam->ScreenPointToRay({screen.x, screen.y, 0}) : Ray{{screen.x, screen.y, -1}, {0, 0, 1}};
    Vector3 origin = rect.position();
    Vector3 normal = rect.rotation().Rotate({0, 0, -1});
    float along = Dot(ray.direction, normal);
    if (std::fabs(along) < 1e-6f) return std::nullopt;
    float t = Dot(origin - ray.origin, normal) / along;
    if (cam && t < 0) return std::nullopt;
    return ray.origin + ray.direction * t;
}

std::optional<Vector2> RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                                Vector2 screen,
                                                                                const Camera* cam) {
    auto world = ScreenPointToWorldPointInRectangle(rect, screen, cam);
    if (!world) return std::nullopt;
    Vector3 local = rect.InverseTransformPoint(*world);
    return Vector2{local.x, local.y};
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen,
                                                        const Camera* cam) {
    auto local = ScreenPointToLocalPointInRectangle(rect, screen, cam);
    if (!local) return false;
    Rect r = rect.rect();
    // Both edges count: a point on the rectangle's border is on it.
    return local->x >= r.x && local->x <= r.x + r.width && local->y >= r.y && local->y <= r.y + r.height;
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, Vector3 world) {
    if (!cam) return {world.x, world.y};
    Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
}

}  // namespace engine
