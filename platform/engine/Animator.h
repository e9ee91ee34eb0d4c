#pragma once
// An animator as plain state, as far as effects drive it: one layer with one current state (its
// name and length come with the object template), played at `speed` on the game clock.
//
//   AnimatorStateInfo s = animator->GetCurrentAnimatorStateInfo(0);
//   animator->Play(s.name, 0, 0);   // the current state again, from its start
#include <string>

#include "platform/engine/Component.h"

namespace engine {

struct AnimatorStateInfo {
    std::string name;
    float length = 0;          // seconds
    float normalizedTime = 0;  // 1 per length played
};

class Animator : public Component {
    JEX_COMPONENT(Animator)
  public:
    float speed = 1;
    // The current state of the first layer.
    std::string state;
    float stateLength = 0;

    // The first layer's current state; other layers have none (an empty name, length 0).
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // Goes to the named state of the layer at normalizedTime; a state or layer this animator does not
    // have changes nothing.
    void Play(const std::string& stateName, int layer, float normalizedTime);

  protected:
    void OnFrame() override;

  private:
    float normalizedTime_ = 0;
};

}  // namespace engine
