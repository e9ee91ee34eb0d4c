#pragma once
// The default tip: shown after its delay, it fades in from opacity 0 and scale 0.87 over 0.15 s;
// hidden, it fades and shrinks back from where it stands and switches itself off.
#include <string>
#include <vector>

#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Text.h"
#include "ui/UITooltipView.h"

namespace jex {

class UIDefaultTooltipView : public UITooltipView {
    JEX_COMPONENT(UIDefaultTooltipView)
  public:
    // Set in the template.
    engine::Ref<engine::RectTransform> m_rect;
    engine::Ref<engine::Text> m_tooltipText;
    engine::Ref<engine::Image> m_tooltipImage;
    engine::Ref<engine::SceneObject> m_tooltipImageObj;

    bool m_show = false;
    engine::Ref<engine::Sprite> m_cacheSprite;
    std::string m_cacheText;
    bool m_isAnim = false;
    float m_animTimer = 0;
    float m_animTime = 0.15f;
    engine::Ref<engine::CanvasGroup> m_canvasGroup;
    float m_startAlpha = 0, m_endAlpha = 1;
    float m_startScale = 0.87f, m_endScale = 1;

    static constexpr float kHiddenAlpha = 0;
    static constexpr float kHiddenScale = 0.87f;

    void ShowTooltip(bool show, float wait, engine::Sprite* sprite, const std::string& text) override;
    void Remove() override {}
    // The delayed step of a show: the last request's sprite and text, and the fade-in.
    void Tooltip();

  protected:
    void OnCreate() override;
    void OnFrame() override;

  private:
    engine::Routine Delayed(float wait);
    float Alpha() const;
    void SetAlpha(float a);
    void SetScale(float s);

    std::vector<engine::RoutineHandle> pending_;
};

}  // namespace jex
