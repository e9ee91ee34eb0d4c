/*
 * Shows and hides a tip by animating its scale and its canvas group's alpha. ShowTooltip stores
 * the request and starts a delayed routine, which calls Tooltip to fill in the content and arm the
 * fade-in. Hiding arms a fade-out from the current look instead. OnFrame steps both through the
 * same start, end and timer fields, so whichever is armed last replaces the other.
 */
#include "ui/UIDefaultTooltipView.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace jex {

namespace {
void Fields(engine::ComponentType& t) {
    t.Reference("m_rect", &UIDefaultTooltipView::m_rect)
        .Reference("m_tooltipText", &UIDefaultTooltipView::m_tooltipText)
        .Reference("m_tooltipImage", &UIDefaultTooltipView::m_tooltipImage)
        .Reference("m_tooltipImageObj", &UIDefaultTooltipView::m_tooltipImageObj)
        .Field("m_animTime", &UIDefaultTooltipView::m_animTime);
}
}  // namespace

JEX_DEFINE_COMPONENT(UITooltipView, engine::Component, "UITooltipView", nullptr)
JEX_DEFINE_COMPONENT(UIDefaultTooltipView, UITooltipView, "UIDefaultTooltipView", &Fields)

void UIDefaultTooltipView::OnCreate() {
    m_canvasGroup = sceneObject()->GetComponent<engine::CanvasGroup>();
    // Starting hidden lets the object be active during a show's wait without being seen.
    SetAlpha(m_startAlpha);
    SetScale(m_startScale);
}

float UIDefaultTooltipView::Alpha() const {
    return m_canvasGroup ? m_canvasGroup->alpha : 0;
}

void UIDefaultTooltipView::SetAlpha(float a) {
    if (m_canvasGroup) m_canvasGroup->alpha = a;
}

void UIDefaultTooltipView::SetScale(float s) {
    if (m_rect) m_rect->localScale = {s, s, s};
}

void UIDefaultTooltipView::ShowTooltip(bool show, float wait, engine::Sprite* sprite,
                                       const std::string& text) {
    m_show = show;
    m_cacheSprite = sprite;
    m_cacheText = text;
    if (show) {
        sceneObject()->SetActive(true);
        // Each show has its own delayed step; an earlier one still pending runs too.
        if (auto h = StartRoutine(Delayed(wait), "UIDefaultTooltipView.Tooltip")) pending_.push_back(h);
        return;
    }
    // Without this, a show still waiting would fade the tip in again after the hide.
    for (auto& h : pending_) StopRoutine(h);
    pending_.clear();
    // The fade-out starts as far along as the interrupted fade had still to go.
    m_animTimer = m_isAnim ? m_animTime - m_animTimer : 0;
    m_startAlpha = Alpha();
    m_startScale = m_rect ? m_rect->localScale.x : kHiddenScale;
    m_endAlpha = kHiddenAlpha;
    m_endScale = kHiddenScale;
    m_isAnim = true;
}

engine::Routine UIDefaultTooltipView::Delayed(float wait) {
    co_await engine::WaitForSeconds(wait);
    Tooltip();
}

void UIDefaultTooltipView::Tooltip() {
    // With no sprite the image object is switched off, so an earlier tip's picture does not stay
    // beside the new text.
    if (m_tooltipImageObj) m_tooltipImageObj->SetActive(static_cast<bool>(m_cacheSprite));
    if (m_cacheSprite && m_tooltipImage) {
        m_tooltipImage->setSprite(m_cacheSprite.get());
        m_tooltipImage->SetNativeSize();
    }
    if (m_tooltipText) m_tooltipText->setText(m_cacheText);
    m_startAlpha = kHiddenAlpha;
    m_startScale = kHiddenScale;
    m_endAlpha = 1;
    m_endScale = 1;
    m_animTimer = 0;
    m_isAnim = true;
    // Applied at once, so a tip that is already visible does not show its new content at the old
    // look for a frame.
    SetAlpha(m_startAlpha);
    SetScale(m_startScale);
}

void UIDefaultTooltipView::OnFrame() {
    if (!m_isAnim) return;
    m_animTimer += static_cast<float>(engine::Time::deltaTime());
    if (m_animTimer < m_animTime) {
        // Linear: 0.05 s into a 0.15 s fade-in p is 1/3, giving alpha 0.33 and scale 0.913. A zero
        // m_animTime never gets here, so nothing divides by it.
        const float p = m_animTimer / m_animTime;
        SetScale(m_startScale + (m_endScale - m_startScale) * p);
        SetAlpha(m_startAlpha + (m_endAlpha - m_startAlpha) * p);
        return;
    }
    m_animTimer = m_animTime;
    SetAlpha(m_endAlpha);
    SetScale(m_endScale);
    m_isAnim = false;
    // Read at the end of the fade, so a show requested during a fade-out keeps the object active
    // for its delayed step.
    if (!m_show) sceneObject()->SetActive(false);
}

}  // namespace jex
