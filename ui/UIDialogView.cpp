/*
 * Drives a dialog's opening and closing as a small state machine. Show and Hide only record a
 * direction in visibleType and restart the shared timer; OnFrame then advances the animation that
 * animType selects. When it ends, Finish returns the view to NONE and either raises ShowedEvent or
 * goes on to Remove, which recycles the object and tells the listeners.
 */
#include "ui/UIDialogView.h"

#include <cmath>
#include <numbers>

#include "foundation/ObjectPool.h"
#include "platform/engine/PersistentCall.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "ui/Ease.h"
#include "ui/UIManager.h"

namespace jex {

namespace {
void Fields(engine::ComponentType& t) {
    // visibleAnimationTime governs the sliding animation only; scaling uses the fixed
    // kScaleShowTime and kScaleHideTime.
    t.Field("animType", &UIDialogView::animType)
        .Field("visibleAnimationTime", &UIDialogView::visibleAnimationTime);
    // What a template's buttons wire: "Hide" with the state as an int.
    engine::CallTargets::Method<&UIDialogView::Hide>(t, "Hide");
    engine::CallTargets::Method<&UIDialogView::Show>(t, "Show");
    engine::CallTargets::Method<&UIDialogView::Remove>(t, "Remove");
}

// Rises from 0 at t = 0 to 1 at t = T, quickly at first: t = T / 2 already gives about 0.71.
// StepPosition calls it only while the timer is below T, so a T of 0 never reaches the division.
float QuarterSine(float t, float T) {
    return std::sin(std::numbers::pi_v<float> / 2 * t / T);
}
}  // namespace

JEX_DEFINE_COMPONENT(UIDialogView, engine::Component, "UIDialogView", &Fields)

void UIDialogView::Show() {
    // Only a running opening is ignored. During a closing, the switch to SHOW makes Finish take
    // the opening branch, so Remove is not reached.
    if (visibleType == VisibleType::SHOW) return;
    engine::Transform* t = transform();
    switch (animType) {
        case ShowAnimType::positionAnim:
            t->localScale = engine::Vector3::one();
            // Half the canvas width, so a width of 1280 starts the slide at x = 640. The closing
            // reuses this stored value and leaves towards the same side.
            showPosMoveLength = UIManager::Instance()->size().x / 2;
            t->localPosition = {showPosMoveLength, 0, 0};
            break;
        case ShowAnimType::scaleAnim:
            defaultScale = engine::Vector3::one();
            t->localScale = {0, 0, 0};
            break;
        case ShowAnimType::none:
            break;
    }
    visibleAnimationTimer = 0;
    visibleType = VisibleType::SHOW;
}

void UIDialogView::Hide(DialogState state) {
    // A second Hide during the closing changes neither the running time nor the state given first.
    if (visibleType == VisibleType::HIDE) return;
    mState = state;
    visibleAnimationTimer = 0;
    visibleType = VisibleType::HIDE;
}

void UIDialogView::OnFrame() {
    if (visibleType == VisibleType::NONE) return;
    const float dt = static_cast<float>(engine::Time::deltaTime());
    switch (animType) {
        case ShowAnimType::scaleAnim:
            StepScale(dt);
            break;
        case ShowAnimType::positionAnim:
            StepPosition(dt);
            break;
        case ShowAnimType::none:
            Finish();
            break;
    }
}

void UIDialogView::StepScale(float dt) {
    visibleAnimationTimer += dt;
    const bool opening = visibleType == VisibleType::SHOW;
    const float T = opening ? kScaleShowTime : kScaleHideTime;
    if (visibleAnimationTimer < T) {
        // The angle runs from 0 to 1 radian, not a quarter turn: the closing ends near 0.54.
        const float x = visibleAnimationTimer / T;
        const float s = opening ? Ease::Spring(std::sin(x)) : std::cos(x);
        transform()->localScale = {s, s, 1};
        return;
    }
    transform()->localScale = opening ? defaultScale : engine::Vector3{0, 0, 0};
    Finish();
}

void UIDialogView::StepPosition(float dt) {
    visibleAnimationTimer += dt;
    const float T = visibleAnimationTime;
    const bool opening = visibleType == VisibleType::SHOW;
    if (visibleAnimationTimer < T) {
        const float a = QuarterSine(visibleAnimationTimer, T);
        // With a length of 640, halfway through the time the opening is at about 187 and the
        // closing at about 453.
        const float x = opening ? showPosMoveLength + (0 - showPosMoveLength) * a : showPosMoveLength * a;
        transform()->localPosition = {x, 0, 0};
        return;
    }
    transform()->localPosition = {opening ? 0 : showPosMoveLength, 0, 0};
    Finish();
}

void UIDialogView::Finish() {
    // The direction is read before visibleType is reset, and the reset comes before the calls, so
    // a listener that starts a new animation does not have it overwritten here.
    const bool opening = visibleType == VisibleType::SHOW;
    visibleAnimationTimer = 0;
    visibleType = VisibleType::NONE;
    if (opening)
        ShowedEvent.Invoke(this);
    else
        Remove();
}

void UIDialogView::Remove() {
    ObjectPool::Recycle(sceneObject());
    // Taken out before they run: a callback may show this view again with new callbacks.
    auto hideEvent = HideEvent;
    auto callbacks = hideCallback;
    Dispose();
    // Copied so that both lists get the same state even if a HideEvent listener changes mState.
    const DialogState state = mState;
    hideEvent.Invoke(this, state);
    callbacks.Invoke(this, state);
}

void UIDialogView::Dispose() {
    HideEvent.Clear();
    hideCallback.Clear();
    ShowedEvent.Clear();
}

void UIDialogView::OnDestroy() {
    Dispose();
}

}  // namespace jex
