#pragma once
// The component on every dialog object: it plays the dialog's opening and closing animation on the
// scaled frame clock and, at the end of the closing, gives the object back to the pool and tells
// who listens (the service on HideEvent first, then the callers' close callbacks).
//
//   view->hideCallback.Add([](UIDialogView* v, DialogState s) { ... });
//   view->Show();                   // scales up with a spring over 0.3 s, then ShowedEvent
//   view->Hide(DialogState::CLOSE); // shrinks over 0.2 s, then Remove()
//
// A view without animation ends its opening or closing at its next frame step, as an animation of
// length 0 would: the service waits for every closing to end.
#include <any>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "ui/DialogState.h"

namespace jex {

class UIDialogView : public engine::Component {
    JEX_COMPONENT(UIDialogView)
  public:
    enum class VisibleType : std::int32_t { NONE = 0, SHOW = 1, HIDE = 2 };
    enum class ShowAnimType : std::int32_t { none = 0, scaleAnim = 1, positionAnim = 2 };

    static constexpr float kScaleShowTime = 0.3f;
    static constexpr float kScaleHideTime = 0.2f;

    // Told at the removal, in this order; each list is taken out before it runs, so that a dialog
    // shown again from a callback (the same box out of the pool) keeps what its new caller added.
    engine::Event<UIDialogView*, DialogState> HideEvent;
    engine::Event<UIDialogView*, DialogState> hideCallback;
    engine::Event<UIDialogView*> ShowedEvent;

    ShowAnimType animType = ShowAnimType::scaleAnim;
    bool mIsModal = false;
    float visibleAnimationTime = 0.5f;
    float visibleAnimationTimer = 0;
    engine::Vector3 defaultScale = engine::Vector3::one();
    VisibleType visibleType = VisibleType::NONE;
    float showPosMoveLength = 0;
    DialogState mState = DialogState::OK;
    // The caller's payload; the service never sets it.
    std::any mData;

    virtual void SetData(std::any value) { mData = std::move(value); }
    const std::any& Data() const { return mData; }
    // Starts the opening; ignored while opening. A closing view opens again and is not removed.
    virtual void Show();
    // Starts the closing with state; ignored while closing.
    virtual void Hide(DialogState state);
    // The object back to the pool, then HideEvent and hideCallback with (this, mState); every list
    // is emptied.
    void Remove();
    // Drops the three lists uncalled.
    void Dispose();

  protected:
    void OnFrame() override;
    void OnDestroy() override;

  private:
    void StepScale(float dt);
    void StepPosition(float dt);
    // The end of the running animation: shown (ShowedEvent) or removed.
    void Finish();
};

}  // namespace jex
