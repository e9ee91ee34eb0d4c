/*
 * Models emission as a clock, time_, with two flags: Restart begins a run, Stop records when
 * emission ended, and OnFrame or Simulate moves the clock on. Whether a system emits or is alive
 * is worked out from these at each query, so nothing has to be switched over when the duration
 * runs out.
 */
#include "platform/engine/ParticleSystem.h"

#include "platform/engine/ChildComponents.h"
#include "platform/engine/Time.h"

namespace engine {

namespace {
void Fields(ComponentType& t) {
    t.Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("startLifetime", &ParticleSystem::startLifetime);
}
}  // namespace

JEX_DEFINE_COMPONENT(ParticleSystem, Component, "Engine.ParticleSystem", &Fields)

template <class F>
void ParticleSystem::ForEach(bool withChildren, F f) {
    if (!withChildren || !sceneObject()) {
        f(*this);
        return;
    }
    for (ParticleSystem* ps : GetComponentsInChildren<ParticleSystem>(*sceneObject())) f(*ps);
}

bool ParticleSystem::isEmitting() const {
    return played_ && !stopped_ && (loop || time_ < duration);
}

bool ParticleSystem::AliveSelf() const {
    if (!played_) return false;
    if (isEmitting()) return true;
    // With duration 5 and startLifetime 5, a stop at second 2 ends life at 7; a run that does not
    // loop and is never stopped ends at 10.
    const float emissionEnd = stopped_ ? stoppedAt_ : duration;
    return time_ < emissionEnd + startLifetime;
}

void ParticleSystem::Restart() {
    played_ = true;
    stopped_ = false;
    time_ = 0;
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        if (!ps.isEmitting()) ps.Restart();
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        // A second Stop, or one after the duration ran out, must not move stoppedAt_, or the fade
        // would be prolonged.
        if (!ps.isEmitting()) return;
        ps.stopped_ = true;
        ps.stoppedAt_ = ps.time_;
    });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (!withChildren || !sceneObject()) return AliveSelf();
    for (ParticleSystem* ps : GetComponentsInChildren<ParticleSystem>(*sceneObject()))
        if (ps->AliveSelf()) return true;
    return false;
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    ForEach(withChildren, [t, restart](ParticleSystem& ps) {
        if (restart) ps.Restart();
        if (ps.played_) ps.time_ += t;
    });
}

void ParticleSystem::OnFrame() {
    if (AliveSelf()) time_ += static_cast<float>(Time::deltaTime());
}

}  // namespace engine
