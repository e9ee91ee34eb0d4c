#pragma once
// A particle system as plain state, as far as effects drive it: it emits for `duration` seconds
// (for ever when it loops) from Play, and stays alive while it emits and for `startLifetime`
// seconds after, while its last particles fade. Time runs on the game clock, or by Simulate.
//
//   ps->Play();                      // with the systems of its active children
//   ps->Simulate(0.5f, false, false);  // half a second more of this one alone
//   ps->Stop();                      // emission ends; IsAlive() holds for startLifetime more
#include "platform/engine/Component.h"

namespace engine {

class ParticleSystem : public Component {
    JEX_COMPONENT(ParticleSystem)
  public:
    float duration = 5;
    bool loop = true;
    float startLifetime = 5;

    // Starts emitting from time 0; nothing while it emits already.
    void Play(bool withChildren = true);
    // Ends emission; particles already out live on.
    void Stop(bool withChildren = true);
    bool IsAlive(bool withChildren = true) const;
    // Advances by t seconds, from time 0 (emitting again) with restart.
    void Simulate(float t, bool withChildren = true, bool restart = true);

    bool isEmitting() const;
    // Seconds since the last Play.
    float time() const { return time_; }

  protected:
    void OnFrame() override;

  private:
    template <class F>
    void ForEach(bool withChildren, F f);
    bool AliveSelf() const;
    void Restart();

    bool played_ = false;
    bool stopped_ = false;
    float stoppedAt_ = 0;
    float time_ = 0;
};

}  // namespace engine
