/*
 * Shows a pulsing marker for a limited time. Click chooses the sprite and duration and activates
 * the object; OnFrame then updates the alpha and counts up until it calls Hide.
 */
#include "ui/UnitClickEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace jex {

namespace {
void Fields(engine::ComponentType& t) {
    t.Reference("m_enableWalk", &UnitClickEffect::m_enableWalk)
        .Reference("m_forbidWalk", &UnitClickEffect::m_forbidWalk);
}
}  // namespace

JEX_DEFINE_COMPONENT(UnitClickEffect, engine::Component, "UnitClickEffect", &Fields)

void UnitClickEffect::OnCreate() {
    m_renderer = sceneObject()->GetComponent<engine::SpriteRenderer>();
}

void UnitClickEffect::Click(bool enableWalk) {
    if (engine::SpriteRenderer* r = m_renderer.get()) r->sprite = enableWalk ? m_enableWalk : m_forbidWalk;
    m_Time = enableWalk ? 3.0f : 1.0f;
    m_isShow = true;
    // Clicking again while the marker is visible starts the full time anew.
    m_Timer = 0;
    sceneObject()->SetActive(true);
}

void UnitClickEffect::Hide() {
    m_isShow = false;
    sceneObject()->SetActive(false);
}

void UnitClickEffect::OnFrame() {
    if (!m_isShow) return;
    // A pulse every 2/3 s on the game clock: opaque at its peak, at half alpha half of each period.
    constexpr double kPi = 3.14159265358979323846;
    // The phase follows the game time, not the click, so a marker can appear at any point of the
    // pulse. Time 0 gives alpha 1, 1/9 s gives 0.75, and 1/3 s, where the cosine is -1, is held at
    // 0.5.
    const double pulse = std::max(0.0, std::cos(3 * kPi * engine::Time::time()));
    if (engine::SpriteRenderer* r = m_renderer.get())
        r->color = {1, 1, 1, static_cast<float>(0.5 + 0.5 * pulse)};
    m_Timer += static_cast<float>(engine::Time::deltaTime());
    if (m_Timer > m_Time) Hide();
}

}  // namespace jex
