/*
 * Serves clock readings from the shared engine state and writes there only the time scale, as a
 * pending value.
 */
#include "platform/engine/Time.h"

#include "platform/engine/EngineInternal.h"

namespace engine {

double Time::deltaTime() {
    return State().inPhysics ? fixedDeltaTime : State().dt;
}
double Time::unscaledDeltaTime() {
    return State().unscaledDt;
}
double Time::time() {
    return State().time;
}
double Time::unscaledTime() {
    return State().unscaledTime;
}
double Time::timeScale() {
    // Returns the scale last asked for, even before it takes effect.
    return State().pendingScale;
}
void Time::SetTimeScale(double s) {
    // A negative scale is stored as 0.
    State().pendingScale = s < 0 ? 0 : s;
}
std::int64_t Time::frameCount() {
    return State().frame;
}

}  // namespace engine
