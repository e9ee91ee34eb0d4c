#pragma once
// The tooltip service: one tip on the tooltip layer of the root canvas, made from "ToolTip" of
// uibase.u3d on first use and kept for the manager's life. The root canvas gives its "Tooltip"
// layer this component.
//
//   TooltipManager::Show("Upgrade the barracks");   // shown after 0.3 s
//   TooltipManager::Hide();
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Sprite.h"
#include "ui/UITooltipView.h"

namespace jex {

class TooltipManager : public engine::Component {
    JEX_COMPONENT(TooltipManager)
  public:
    static constexpr const char* kBundle = "uibase.u3d";
    static constexpr const char* kTemplate = "ToolTip";
    static constexpr float kShowDelay = 0.3f;

    // On the live manager; nothing without one.
    static void Show(const std::string& msg) { Show(nullptr, msg); }
    static void Show(engine::Sprite* sp, const std::string& msg);
    static void Hide();
    static TooltipManager* instance() { return m_instance.get(); }

    void ShowTooltip(engine::Sprite* s, const std::string& t);
    void HideTooltip();
    UITooltipView* currentTooltip() const { return m_currentTooltip.get(); }

  protected:
    void OnCreate() override;
    void OnDestroy() override;

  private:
    friend struct TooltipManagerReset;
    static inline engine::Ref<TooltipManager> m_instance;
    engine::Ref<UITooltipView> m_currentTooltip;
};

}  // namespace jex
