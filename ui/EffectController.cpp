/*
 * Runs a visual effect from its start to its return to the object pool. OnCreate and OnStart
 * gather the parts and take the longest length as the effect's time; Play restarts the parts and
 * the timer, and OnFrame advances the timer until it loops or stops the effect. Stop marks the
 * effect for removal, OnFrame calls onEffectEnd, and OnLateFrame does the recycling. An automatic
 * play is just a flag, armed by enable, start or a pool hand-out and used up at the next frame
 * step.
 */
#include "ui/EffectController.h"

#include <algorithm>
#include <string>

#include "foundation/ObjectPool.h"
#include "foundation/PoolController.h"
#include "platform/engine/ChildComponents.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace jex {

namespace {
void Fields(engine::ComponentType& t) {
    t.Field("playAutomatically", &EffectController::playAutomatically)
        .Field("autoRemove", &EffectController::autoRemove)
        .Field("isFlip", &EffectController::isFlip);
}

// Holds the parts as Refs because one may be destroyed before the effect is; the loops over them
// test for that.
template <class T>
std::vector<engine::Ref<T>> RefsOf(const std::vector<T*>& found) {
    return {found.begin(), found.end()};
}
}  // namespace

JEX_DEFINE_COMPONENT(EffectController, engine::Component, "EffectController", &Fields)

void EffectController::OnCreate() {
    engine::SceneObject& o = *sceneObject();
    particles = RefsOf(engine::GetComponentsInChildren<engine::ParticleSystem>(o));
    mRendererList = RefsOf(engine::GetComponentsInChildren<engine::MeshRenderer>(o));
    mIsLoop = false;
    mEffectTime = 0;
    for (auto& ps : particles) {
        // The longest part decides: systems of 1 s and 1.5 s with a 2 s animator state give 2 s.
        // One looping system makes the whole effect loop.
        mEffectTime = std::max(mEffectTime, ps->duration);
        if (ps->loop) mIsLoop = true;
    }
    m_animes = RefsOf(engine::GetComponentsInChildren<engine::Animator>(o));
    for (auto& a : m_animes) mEffectTime = std::max(mEffectTime, a->GetCurrentAnimatorStateInfo(0).length);

    // The pool hands a parked effect out still active, so its enable handler does not run again:
    // the hand-out arms the automatic play instead.
    PoolController* controller = o.GetComponent<PoolController>();
    if (!controller) controller = o.AddComponent<PoolController>();
    pool_ = controller;
    // The handler captures a Ref, not a bare this, and its id is kept so that OnDestroy can take
    // it off the controller.
    handedOutId_ = controller->handedOut.Add([self = engine::Ref<EffectController>(this)] {
        if (EffectController* e = self.get()) e->mAutoPlay = e->playAutomatically;
    });
}

void EffectController::OnEnable() {
    mAutoPlay = playAutomatically;
}

void EffectController::OnStart() {
    mAutoPlay = playAutomatically;
    for (engine::Component* c : engine::GetComponentsInChildren<engine::Component>(*sceneObject())) {
        if (dynamic_cast<engine::ISkeletonComponent*>(c)) mSkeletones.emplace_back(c);
        if (dynamic_cast<engine::IAnimationStateComponent*>(c)) mSkeletonAnimes.emplace_back(c);
    }
    // Adds to what OnCreate measured, so the time can only grow here. A component with nothing on
    // track 0 contributes nothing.
    for (auto& c : mSkeletonAnimes) {
        auto* holder = dynamic_cast<engine::IAnimationStateComponent*>(c.get());
        const engine::TrackEntry* e = holder->animationState()->GetCurrent(0);
        if (!e) continue;
        mEffectTime = std::max(mEffectTime, e->duration);
        if (e->loop) mIsLoop = true;
    }
}

void EffectController::OnFrame() {
    const float dt = static_cast<float>(engine::Time::deltaTime());
    if (mTimeScale > 1)
        for (auto& ps : particles)
            if (ps) ps->Simulate(mTimeScale * dt, false, false);
    if (mAutoPlay) {
        Play();
        // Play is virtual, and an override may leave the flag set; clearing it here keeps the
        // effect from restarting every frame.
        mAutoPlay = false;
    }
    if (mIsPlaying) {
        // The timer runs in scaled time: a 2 s effect at scale 2 ends after about 1 s. When a
        // looping effect wraps, the timer alone is reset; the parts are not played again.
        mEffectTimer += dt * mTimeScale;
        if (mEffectTimer > mEffectTime) {
            if (mIsLoop)
                mEffectTimer = 0;
            else
                Stop(false);
        }
    }
    // Comes after the timer step, so an effect that runs out is reported in the same frame. A
    // callback set while nothing plays is called at the next frame step.
    if (onEffectEnd && !mIsPlaying) {
        // Taken out first: the callback may set the next one (or spawn this effect again).
        auto callback = std::move(onEffectEnd);
        onEffectEnd = nullptr;
        callback();
    }
}

void EffectController::OnLateFrame() {
    // Waiting for the late step lets onEffectEnd run first when the effect ends in OnFrame, since
    // Remove drops it.
    if (mIsRemove) Remove();
}

void EffectController::OnDestroy() {
    if (PoolController* controller = pool_.get()) controller->handedOut.Remove(handedOutId_);
}

void EffectController::Play() {
    engine::SceneObject* o = sceneObject();
    if (!o->activeSelf()) o->SetActive(true);
    for (auto& ps : particles)
        if (ps) ps->Play(true);
    for (auto& r : mRendererList)
        if (r) r->setEnabled(true);
    mIsPlaying = true;
    mEffectTimer = 0;
    // A play armed for the next frame step (by the enable or a hand-out from the pool) is this one.
    mAutoPlay = false;
    for (auto& a : m_animes) {
        if (!a) continue;
        a->speed = mTimeScale;
        // Plays the state the animator is already in, from time 0, so that it starts over.
        a->Play(a->GetCurrentAnimatorStateInfo(0).name, 0, 0);
    }
    // Clears the pose left by the last run before the animations are set again below.
    for (auto& c : mSkeletones)
        if (auto* s = dynamic_cast<engine::ISkeletonComponent*>(c.get())) s->skeleton()->SetToSetupPose();
    for (auto& c : mSkeletonAnimes) {
        auto* holder = dynamic_cast<engine::IAnimationStateComponent*>(c.get());
        if (!holder) continue;
        const engine::TrackEntry* e = holder->animationState()->GetCurrent(0);
        if (!e) continue;
        // Copied before SetAnimation, which replaces the entry that e points to.
        const std::string animation = e->animation;
        const bool loop = e->loop;
        holder->animationState()->SetAnimation(0, animation, loop);
    }
}

void EffectController::Stop(bool reset) {
    if (reset) onEffectEnd = nullptr;
    mIsPlaying = false;
    for (auto& ps : particles)
        if (ps) ps->Stop(true);
    // Without autoRemove the object stays where it is and can be played again.
    if (autoRemove) mIsRemove = true;
}

void EffectController::Remove() {
    // The object lives on in the pool, so a flag left set would recycle it again at a later late
    // step.
    mIsRemove = false;
    ObjectPool::Recycle(sceneObject());
    onEffectEnd = nullptr;
}

// Can stay true after Stop, while particles already emitted live out their time.
bool EffectController::isAlive() const {
    for (auto& ps : particles)
        if (ps && ps->IsAlive(true)) return true;
    return false;
}

// Skeletal animations and animators take the new scale at once; the timer picks it up at the next
// frame step.
void EffectController::SetTimeScale(float value) {
    mTimeScale = value;
    for (auto& c : mSkeletonAnimes)
        if (auto* holder = dynamic_cast<engine::IAnimationStateComponent*>(c.get()))
            holder->animationState()->timeScale = value;
    for (auto& a : m_animes)
        if (a) a->speed = value;
}

}  // namespace jex
