#pragma once
// The marker shown where a unit was sent: the walk sprite for 3 seconds or the forbidden sprite for
// 1, pulsing on the game clock, then hidden.
#include "platform/engine/Component.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteRenderer.h"

namespace jex {

class UnitClickEffect : public engine::Component {
    JEX_COMPONENT(UnitClickEffect)
  public:
    // Set on the object template.
    engine::Ref<engine::Sprite> m_enableWalk;
    engine::Ref<engine::Sprite> m_forbidWalk;
    // The object's sprite renderer, taken at creation.
    engine::Ref<engine::SpriteRenderer> m_renderer;
    bool m_isShow = false;
    float m_Timer = 0;
    float m_Time = 3;

    // Shows the marker (activating the object): the walk sprite when the unit may walk there.
    void Click(bool enableWalk);
    // Hides it (deactivating the object).
    void Hide();

  protected:
    void OnCreate() override;
    void OnFrame() override;
};

}  // namespace jex
