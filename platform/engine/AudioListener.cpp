/*
 * Keeps the listener's pause and volume as one state for the whole process, not per component, so
 * sources can ask for the pause without finding a listener; the static reset restores unpaused and
 * volume 1.
 */
#include "platform/engine/AudioListener.h"

#include "platform/engine/StaticReset.h"

namespace engine {

namespace {
struct ListenerState {
    bool pause = false;
    float volume = 1.0f;
};
ListenerState& S() {
    static ListenerState s;
    static const bool registered = RegisterStaticReset([] { s = {}; });
    (void)registered;
    return s;
}
}  // namespace

JEX_DEFINE_COMPONENT(AudioListener, Component, "Engine.AudioListener", nullptr)

bool AudioListener::pause() {
    return S().pause;
}
void AudioListener::setPause(bool p) {
    S().pause = p;
}
float AudioListener::volume() {
    return S().volume;
}
void AudioListener::setVolume(float v) {
    S().volume = v;
}

}  // namespace engine
