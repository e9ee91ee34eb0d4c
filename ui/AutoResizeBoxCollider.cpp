/*
 * Compares the element's rectangle with the size last given to its box collider in each frame
 * step, and rewrites the box when they differ.
 */
#include "ui/AutoResizeBoxCollider.h"

#include "platform/engine/SceneObject.h"

namespace jex {

JEX_DEFINE_COMPONENT(AutoResizeBoxCollider, engine::Component, "AutoResizeBoxCollider", nullptr)

void AutoResizeBoxCollider::OnStart() {
    // The cast gives null for a transform that is not a RectTransform; ResizeCollider then does
    // nothing.
    m_transform = dynamic_cast<engine::RectTransform*>(transform());
    m_boxCollider = sceneObject()->GetComponent<engine::BoxCollider>();
}

void AutoResizeBoxCollider::OnFrame() {
    ResizeCollider();
}

void AutoResizeBoxCollider::ResizeCollider() {
    // An element without rectangle or box has nothing to follow.
    if (!m_transform || !m_boxCollider) return;
    m_rect = m_transform->rect();
    if (m_rect.width == m_width && m_rect.height == m_height) return;
    // A height of 40 puts the centre at 20, so the box spans 0 to 40.
    m_boxCollider->center = {0, m_rect.height / 2, 0};
    m_boxCollider->size = {m_rect.width, m_rect.height, 0};
    m_width = m_rect.width;
    m_height = m_rect.height;
}

}  // namespace jex
