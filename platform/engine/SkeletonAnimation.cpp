/*
 * Keeps the clock of each animation track and marks the skeleton as posed while tracks exist.
 * OnCreate may start track 0, and OnFrame then advances the tracks by scaled time. The state reads
 * the component's animations map through a pointer, so later edits to the map are seen by the next
 * SetAnimation.
 */
#include "platform/engine/SkeletonAnimation.h"

#include "platform/engine/Time.h"

namespace engine {

namespace {
void Fields(ComponentType& t) {
    t.Field("animations", &SkeletonAnimation::animations)
        .Field("animationName", &SkeletonAnimation::animationName)
        .Field("loop", &SkeletonAnimation::loop);
}
}  // namespace

JEX_DEFINE_COMPONENT(SkeletonAnimation, Component, "Engine.SkeletonAnimation", &Fields)

const TrackEntry* AnimationState::GetCurrent(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? nullptr : &it->second;
}

const TrackEntry* AnimationState::SetAnimation(int track, const std::string& animation, bool loop) {
    auto found = animations_->find(animation);
    if (found == animations_->end()) return nullptr;
    TrackEntry& e = tracks_[track];
    // The right side is built in full before the assignment, so animation may refer to the name
    // stored in this same entry, as when restarting it.
    e = {animation, found->second, loop, 0};
    return &e;
}

void AnimationState::Update(float dt) {
    // Time runs on past duration without wrapping or ending the entry, whether or not it loops.
    for (auto& [track, e] : tracks_) e.trackTime += dt * timeScale;
}

void SkeletonAnimation::OnCreate() {
    if (!animationName.empty()) state_.SetAnimation(0, animationName, loop);
}

void SkeletonAnimation::OnFrame() {
    state_.Update(static_cast<float>(Time::deltaTime()));
    // Any track undoes SetToSetupPose on the next frame.
    if (!state_.empty()) skeleton_.Posed();
}

}  // namespace engine
