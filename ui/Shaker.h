#pragma once
// Shakes its object for a while along a noise walk, then brings it back to where the shake found it.
//
//   shaker->PositionScale = {0.3f, 0.3f, 0};
//   shaker->Shake(0.5f, 80);   // half a second at speed 80; 80 stays the speed of later shakes
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace jex {

class Shaker : public engine::Component {
    JEX_COMPONENT(Shaker)
  public:
    // Amplitudes per axis: local units, and degrees; an axis at 0 is not shaken.
    engine::Vector3 PositionScale{1, 1, 0};
    engine::Vector3 RotationScale{0, 0, 0};
    // Speed of the noise walk and of the return.
    std::int32_t shakeSpeed = 50;

    // The local place and rotation the running (or last cut) shake started from.
    engine::Vector3 origin{};
    engine::Quaternion originRotation{};
    // The shake running, or one cut short with its object; cleared when a shake ends.
    engine::RoutineHandle co;

    // Cuts a running shake short (the object back at its origin) and starts one of duration
    // seconds; a power above 0 becomes the speed, 0 or less keeps the current one. Nothing starts
    // on an object that is not active in the hierarchy.
    void Shake(float duration, std::int32_t power);

    // The noise start is searched for a point near the walk's middle value; the search stops here.
    static constexpr int kMaxNoiseSearchSteps = 1000;

  private:
    engine::Routine DoShake(float duration);
};

}  // namespace jex
