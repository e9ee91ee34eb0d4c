#pragma once
// The component on a floating alert: the text's "bg" rises and fades in (0.1 s), holds (0.8 s),
// rises further and fades out (0.2 s); then the end callback runs once and the object goes back to
// the pool.
//
//   alert->PlayAnim([] { ... });          // the three phases, then the callback
//   alert->PlayStopAnim(next);            // straight to the fade-out; next replaces the callback
#include <array>
#include <cstdint>
#include <functional>

#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"

namespace jex {

class UIAlertView : public engine::Component {
    JEX_COMPONENT(UIAlertView)
  public:
    engine::Vector3 mDefScale{};
    float m_defAlpha = 1;
    float mStartScale = 1.4f;
    float mEndScale = 2;
    float mStartPos = 5;
    bool mIsAnim = false;
    float mAnimTimer = 0;
    std::int32_t mAnimState = 0;
    std::array<float, 3> mAnimTime{0.1f, 0.8f, 0.2f};
    engine::Ref<engine::CanvasGroup> m_canvasGroup;
    engine::Ref<engine::Transform> m_textTransform;
    engine::Ref<engine::Text> m_text;
    std::function<void()> mCallback;

    void PlayAnim(std::function<void()> callback);
    // The hold phase lasts showTime from now on.
    void PlayAnim(float showTime, std::function<void()> callback);
    // While running: callback replaces the end callback and the fade-out starts now. Else callback
    // runs at once.
    void PlayStopAnim(std::function<void()> callback);
    void StopAnim();
    // The end callback once, then back to the pool.
    virtual void EffectEnd();

  protected:
    void OnCreate() override;
    void OnFrame() override;

  private:
    void SetAlpha(float a);
    void SetRise(float y);
};

}  // namespace jex
