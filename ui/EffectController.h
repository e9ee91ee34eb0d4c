#pragma once
// The life of a visual effect (particle systems, mesh renderers, animators, skeletal animations on
// an object and its active children): it plays, runs for the longest of its parts, calls
// onEffectEnd once it has stopped, and goes back to the object pool after the frame's updates.
//
//   SceneObject* fx = ObjectPool::Spawn("fx.u3d", "Hit");      // playAutomatically on the template
//   fx->GetComponent<EffectController>()->onEffectEnd = [] { ... };
//
// An effect handed out again by the pool plays again at its next frame step when it plays
// automatically (a parked object stays active, so no enable handler tells it).
#include <functional>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SkeletonAnimation.h"

namespace jex {

class PoolController;

class EffectController : public engine::Component {
    JEX_COMPONENT(EffectController)
  public:
    bool playAutomatically = false;
    bool autoRemove = true;
    // Kept for the scripts; nothing here reads it.
    bool isFlip = false;
    std::function<void()> onEffectEnd;

    bool mIsPlaying = false;
    bool mAutoPlay = false;
    bool mIsRemove = false;
    bool mIsLoop = false;
    std::vector<engine::Ref<engine::ParticleSystem>> particles;
    std::vector<engine::Ref<engine::MeshRenderer>> mRendererList;
    std::vector<engine::Ref<engine::Animator>> m_animes;
    // Components with an animation state, and with a skeleton (the same component may be in both).
    std::vector<engine::Ref<engine::Component>> mSkeletonAnimes;
    std::vector<engine::Ref<engine::Component>> mSkeletones;
    float mEffectTimer = 0;
    float mEffectTime = 0;
    float mTimeScale = 1;

    // Plays every part from its start (activating the object when it is not active itself).
    virtual void Play();
    // Stops the particle systems and marks the effect for recycling when autoRemove; with reset,
    // onEffectEnd is dropped uncalled.
    virtual void Stop(bool reset);
    // Back to the object pool now; onEffectEnd is dropped.
    void Remove();

    float EffectTime() const { return mEffectTime; }
    // Some particle system (with its children) is still alive.
    bool isAlive() const;
    bool isPlaying() const { return mIsPlaying; }
    float TimeScale() const { return mTimeScale; }
    void SetTimeScale(float value);

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnDestroy() override;

  private:
    engine::Ref<PoolController> pool_;
    int handedOutId_ = 0;
};

}  // namespace jex
