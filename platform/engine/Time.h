#pragma once
// The clocks: scaled ("game") and unscaled, the time scale and the frame count.
#include <cstdint>

namespace engine {

class Time {
  public:
    static double deltaTime();  // scaled frame time (the fixed step inside a physics step)
    static double unscaledDeltaTime();
    static double time();  // scaled time since start
    static double unscaledTime();
    static double realtimeSinceStartup() { return unscaledTime(); }
    static double timeScale();
    // Takes effect from the next step.
    static void SetTimeScale(double s);
    static std::int64_t frameCount();
    static constexpr double fixedDeltaTime = 0.02;
    // The most physics steps one frame catches up (0.32 s of scaled time); the rest is dropped. A
    // frame that took longer is a stall, not play, and catching all of it up would make the next
    // frame longer still.
    static constexpr int maxPhysicsSteps = 16;
};

}  // namespace engine
