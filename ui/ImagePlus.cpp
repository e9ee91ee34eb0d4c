#include "ui/ImagePlus.h"

#include "platform/engine/RectTransformUtility.h"
#include "platform/engine/SceneObject.h"

namespace jex {

JEX_DEFINE_COMPONENT(ImagePlus, engine::Image, "ImagePlus", nullptr)

void ImagePlus::OnCreate() {
    Image::OnCreate();
    m_collider = sceneObject()->GetComponent<engine::PolygonCollider2D>();
    m_rectTransform = rectTransform();
}

bool ImagePlus::AcceptsHit(engine::Vector2 screenPoint, engine::Camera* eventCamera) const {
    if (!m_collider) return false;
    return ContainsPoint(m_collider->points, screenPoint, eventCamera);
}

bool ImagePlus::ContainsPoint(const std::vector<engine::Vector2>& polyPoints, engine::Vector2 screenPoint,
                              engine::Camera* eventCamera) const {
    if (!m_rectTransform || polyPoints.empty()) return false;
    // The collider's points are in the object's local space, and so is the pointer: the polygon is
    // tested as it stands, not moved by the image's world position.
    auto local = engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*m_rectTransform,
                                                                                  screenPoint, eventCamera);
    if (!local) return false;
    const engine::Vector2 p = *local;
    bool inside = false;
    for (std::size_t i = 0, j = polyPoints.size() - 1; i < polyPoints.size(); j = i++) {
        const engine::Vector2 a = polyPoints[i], b = polyPoints[j];
        // A horizontal edge has an empty y range and never counts.
        const bool spans = (a.y <= p.y && p.y < b.y) || (b.y <= p.y && p.y < a.y);
        if (spans && p.x < a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y)) inside = !inside;
    }
    return inside;
}

}  // namespace jex
