#pragma once
// A player of one clip on a scene object, and the headless mixer that moves every player along.
//
//   auto* src = obj->AddComponent<AudioSource>();
//   src->playOnAwake = false;
//   src->clip = clip;
//   src->volume = 0.5f;
//   src->Play();                 // from the next frame on its time runs with the unscaled clock
//   if (!src->isPlaying()) ...   // a clip that ends without loop stops by itself
//
// The mixer runs in the input step of each frame and moves each playing source by that frame's
// unscaled time, the time that has passed since the previous frame: sound runs on its own clock, so
// a time scale of 0 stops no player; only a pause does, its own or the listener's (AudioListener).
#include <cstdint>
#include <string>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Component.h"

namespace engine {

class AudioSource : public Component {
    JEX_COMPONENT(AudioSource)
  public:
    Ref<AudioClip> clip;
    float volume = 1.0f;
    bool mute = false;
    bool loop = false;
    // 0 the highest, 256 the lowest.
    int priority = 128;
    bool playOnAwake = true;
    // 0 flat, 1 positional.
    float spatialBlend = 0.0f;
    // Keeps playing while the listener is paused.
    bool ignoreListenerPause = false;
    // The mixer group its output goes to; empty for the master.
    std::string outputAudioMixerGroup;

    // Plays the clip: from its start when it plays already, on from its place when paused, from the
    // time set while stopped otherwise. Nothing without a clip.
    void Play();
    void Stop();
    // A paused source keeps its place; UnPause (or Play) goes on from there.
    void Pause();
    void UnPause();
    // Playing and heard: not paused, and not held by the listener's pause.
    bool isPlaying() const;
    // Play was called and neither Stop nor the clip's end has come since (paused or not).
    bool started() const { return playing_; }
    bool paused() const { return paused_; }

    // The play position in seconds and in frames of the clip.
    double time() const;
    void setTime(double seconds);
    std::int64_t timeSamples() const;
    void setTimeSamples(std::int64_t frames);

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    friend struct AudioMixer;
    // Moves the position by dt seconds; a clip that ends without loop stops the source.
    void Advance(double dt);

    bool playing_ = false;
    bool paused_ = false;
    double position_ = 0;  // in frames of the clip
};

}  // namespace engine
