/*
 * Moves an alert through three phases kept in mAnimState and mAnimTimer. PlayAnim arms the first
 * phase and OnFrame advances from there, while PlayStopAnim jumps a running alert into the last
 * one. The end of that phase goes through StopAnim to EffectEnd, which runs the callback and
 * recycles the object.
 */
#include "ui/UIAlertView.h"

#include <cmath>
#include <numbers>

#include "foundation/ObjectPool.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace jex {

JEX_DEFINE_COMPONENT(UIAlertView, engine::Component, "UIAlertView", nullptr)

namespace {
float Lerp(float p, float q, float a) {
    return p + (q - p) * a;
}
}  // namespace

void UIAlertView::OnCreate() {
    engine::Transform* bg = transform()->Find("bg");
    m_textTransform = bg;
    if (bg) mDefScale = bg->localScale;
    m_canvasGroup = sceneObject()->GetComponentInChildren<engine::CanvasGroup>();
    if (m_canvasGroup) m_defAlpha = m_canvasGroup->alpha;
    m_text = sceneObject()->GetComponentInChildren<engine::Text>();
}

void UIAlertView::SetAlpha(float a) {
    if (m_canvasGroup) m_canvasGroup->alpha = a;
}

void UIAlertView::SetRise(float y) {
    if (m_textTransform) m_textTransform->localPosition = {0, y, 0};
}

void UIAlertView::PlayAnim(std::function<void()> callback) {
    mCallback = std::move(callback);
    SetAlpha(0);
    // With the defaults this is -1.4 * 5 = -7, the height OnFrame computes for a = 0, so the first
    // frame moves on without a jump.
    SetRise(-mStartScale * mStartPos);
    mAnimState = 0;
    mAnimTimer = 0;
    mIsAnim = true;
}

void UIAlertView::PlayAnim(float showTime, std::function<void()> callback) {
    mAnimTime[1] = showTime;
    PlayAnim(std::move(callback));
}

void UIAlertView::PlayStopAnim(std::function<void()> callback) {
    if (!mIsAnim) {
        if (callback) callback();
        return;
    }
    mCallback = std::move(callback);
    mAnimState = 2;
    mAnimTimer = 0;
}

void UIAlertView::StopAnim() {
    SetAlpha(0);
    // Cleared before EffectEnd, so a PlayStopAnim made from the callback finds no animation and
    // runs its own callback at once.
    mIsAnim = false;
    EffectEnd();
}

void UIAlertView::EffectEnd() {
    // Taken out and cleared before the call, so an EffectEnd reached from inside the callback
    // cannot run it a second time.
    auto callback = std::move(mCallback);
    mCallback = nullptr;
    if (callback) callback();
    ObjectPool::Recycle(sceneObject());
}

void UIAlertView::OnFrame() {
    if (!mIsAnim) return;
    mAnimTimer += static_cast<float>(engine::Time::deltaTime());
    const float t = mAnimTimer;
    const float T = mAnimTime[mAnimState == 0 ? 0 : mAnimState == 1 ? 1 : 2];
    // A quarter sine wave, fast at first and slow at the end: halfway through a phase a is already
    // about 0.71. A phase of length 0 gets 1 instead of a division by zero.
    const float a = T > 0 ? std::sin(std::numbers::pi_v<float> / 2 * t / T) : 1;
    switch (mAnimState) {
        case 0:
            if (t < T) {
                SetAlpha(a);
                SetRise(-mStartPos * Lerp(mStartScale, 0.99f, a));
            } else {
                SetAlpha(m_defAlpha);
                SetRise(0);
                // Time past the phase's end is dropped, so the hold counts from zero.
                mAnimTimer = 0;
                mAnimState = 1;
            }
            break;
        case 1:
            if (t > T) {  // strictly: a hold ends the frame after it reaches its length
                mAnimTimer = 0;
                mAnimState = 2;
            }
            break;
        default:
            if (t < T) {
                SetAlpha(1 - a);
                SetRise(mStartPos * Lerp(1, mEndScale, a));
            } else {
                StopAnim();
            }
            break;
    }
}

}  // namespace jex
