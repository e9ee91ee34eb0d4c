/*
 * Tracks where each source stands in its clip without producing any sound. Sources join the shared
 * AudioMixer when created and leave it when destroyed; its hook in the input stage calls Advance
 * on each one every frame. Play, Stop and Pause only set the two flags and the position, which
 * Advance then moves on.
 */
#include "platform/engine/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/AudioListener.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Time.h"

namespace engine {

namespace {
void Fields(ComponentType& t) {
    t.Reference("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("mute", &AudioSource::mute)
        .Field("loop", &AudioSource::loop)
        .Field("priority", &AudioSource::priority)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
        .Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup);
}
}  // namespace

JEX_DEFINE_COMPONENT(AudioSource, Component, "Engine.AudioSource", &Fields)

// Every source there is, in creation order, and the frame hook that moves them.
struct AudioMixer {
    std::vector<Ref<AudioSource>> sources;
    bool hooked = false;

    static AudioMixer& Get() {
        static AudioMixer m;
        static const bool registered = RegisterStaticReset([] {
            m.sources.clear();
            m.hooked = false;  // the engine forgets its hooks in the same reset
        });
        (void)registered;
        return m;
    }

    // The hook is added with the first source, and again with the first one after a static reset,
    // so frames without it cost nothing.
    void Add(AudioSource* s) {
        if (!hooked) {
            Engine::AddHook(Engine::Stage::Input, [] { Get().Mix(); });
            hooked = true;
        }
        sources.push_back(Ref<AudioSource>(s));
    }

    // Also sweeps out references that have become empty.
    void Remove(AudioSource* s) {
        std::erase_if(sources, [s](const Ref<AudioSource>& r) { return !r || r.get() == s; });
    }

    void Mix() {
        const double dt = Time::unscaledDeltaTime();
        // A source's handlers may not run while it advances, but copying keeps this safe from any.
        auto now = sources;
        for (auto& r : now)
            if (AudioSource* s = r.get()) s->Advance(dt);
    }
};

void AudioSource::OnCreate() {
    AudioMixer::Get().Add(this);
}

// This goes through Play, so a source still marked as playing starts over from frame 0, while a
// paused one resumes.
void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDestroy() {
    AudioMixer::Get().Remove(this);
}

void AudioSource::Play() {
    if (!clip) {
        playing_ = false;
        return;
    }
    // Playing: from the start again. Paused: on from its place. Stopped: from the time set since.
    if (playing_ && !paused_) position_ = 0;
    playing_ = true;
    paused_ = false;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    position_ = 0;
}

void AudioSource::Pause() {
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    if (!playing_ || paused_ || !clip) return false;
    return ignoreListenerPause || !AudioListener::pause();
}

// The position is stored in frames, so seconds depend on the current clip: frame 4000 is 0.5 s at
// 8000 Hz.
double AudioSource::time() const {
    AudioClip* c = clip.get();
    return c ? position_ / c->frequency() : 0.0;
}

void AudioSource::setTime(double seconds) {
    if (AudioClip* c = clip.get()) setTimeSamples(static_cast<std::int64_t>(seconds * c->frequency()));
}

std::int64_t AudioSource::timeSamples() const {
    return clip ? static_cast<std::int64_t>(position_) : 0;
}

void AudioSource::setTimeSamples(std::int64_t frames) {
    AudioClip* c = clip.get();
    if (!c) return;
    // Stops at the last frame, not at the end, so a time set too far still leaves one frame to
    // play. A clip has at least one frame, which keeps the range valid.
    position_ = static_cast<double>(std::clamp<std::int64_t>(frames, 0, c->samples() - 1));
}

void AudioSource::Advance(double dt) {
    AudioClip* c = clip.get();
    if (!c) {
        playing_ = false;
        return;
    }
    // A source held back here keeps its flags and position, and goes on from the same place once
    // the condition clears.
    if (!isPlaying() || !enabled() || !sceneObject() || !sceneObject()->activeInHierarchy()) return;
    // Fractions of a frame are kept: 1/60 s at 8000 Hz adds about 133.33, and truncating each step
    // would make the clock run slow.
    position_ += dt * c->frequency();
    const double end = static_cast<double>(c->samples());
    if (position_ < end) return;
    if (loop) {
        // Keeps the overshoot so that loops do not drift: position 8200 in a clip of 8000 frames
        // becomes 200, and a long frame may span several loops.
        position_ = std::fmod(position_, end);
    } else {
        playing_ = false;
        // Back to the start, so that a later Play does not begin at the end.
        position_ = 0;
    }
}

}  // namespace engine
