#pragma once
// A skeletal animation as plain state, as far as effects drive it: a skeleton that is at its setup
// pose or animated, and an animation state of tracks, each playing one of the skeleton's named
// animations (with their durations, from the object template) once or in a loop.
//
//   if (const TrackEntry* e = c->animationState()->GetCurrent(0))
//       c->animationState()->SetAnimation(0, e->animation, e->loop);   // restarts it
#include <map>
#include <string>

#include "platform/engine/Component.h"

namespace engine {

class Skeleton {
  public:
    void SetToSetupPose() { atSetupPose_ = true; }
    bool atSetupPose() const { return atSetupPose_; }
    void Posed() { atSetupPose_ = false; }

  private:
    bool atSetupPose_ = true;
};

struct TrackEntry {
    std::string animation;
    float duration = 0;  // seconds of one play
    bool loop = false;
    float trackTime = 0;  // seconds played, scaled by the state's time scale
};

class AnimationState {
  public:
    explicit AnimationState(const std::map<std::string, float>* animations) : animations_(animations) {}
    float timeScale = 1;

    // The entry playing on the track, or null.
    const TrackEntry* GetCurrent(int track) const;
    // Plays the named animation on the track from its start; null (and nothing changes) when the
    // skeleton has no animation of that name.
    const TrackEntry* SetAnimation(int track, const std::string& animation, bool loop);
    void Update(float dt);
    bool empty() const { return tracks_.empty(); }

  private:
    const std::map<std::string, float>* animations_;
    std::map<int, TrackEntry> tracks_;
};

// Components that carry a skeleton, and those that carry an animation state.
class ISkeletonComponent {
  public:
    virtual ~ISkeletonComponent() = default;
    virtual Skeleton* skeleton() = 0;
};
class IAnimationStateComponent {
  public:
    virtual ~IAnimationStateComponent() = default;
    virtual AnimationState* animationState() = 0;
};

// Both: the skeleton's animations by name with their durations in seconds; at creation the track 0
// plays animationName (when set), looping with loop.
class SkeletonAnimation : public Component, public ISkeletonComponent, public IAnimationStateComponent {
    JEX_COMPONENT(SkeletonAnimation)
  public:
    std::map<std::string, float> animations;
    std::string animationName;
    bool loop = false;

    Skeleton* skeleton() override { return &skeleton_; }
    AnimationState* animationState() override { return &state_; }

  protected:
    void OnCreate() override;
    void OnFrame() override;

  private:
    Skeleton skeleton_;
    AnimationState state_{&animations};
};

}  // namespace engine
