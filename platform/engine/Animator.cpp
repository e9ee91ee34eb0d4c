#include "platform/engine/Animator.h"

#include "platform/engine/Time.h"

namespace engine {

namespace {
void Fields(ComponentType& t) {
    t.Field("speed", &Animator::speed)
        .Field("state", &Animator::state)
        .Field("stateLength", &Animator::stateLength);
}
}  // namespace

JEX_DEFINE_COMPONENT(Animator, Component, "Engine.Animator", &Fields)

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer != 0) return {};
    return {state, stateLength, normalizedTime_};
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    if (layer != 0 || stateName != state) return;
    normalizedTime_ = normalizedTime;
}

void Animator::OnFrame() {
    if (stateLength > 0) normalizedTime_ += static_cast<float>(Time::deltaTime()) * speed / stateLength;
}

}  // namespace engine
