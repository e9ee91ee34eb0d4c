#pragma once
// One test hook that puts every static of the engine and the system back to its first state.
#include <functional>

namespace engine {

// Registers fn to run on every ResetStatics(); returns true so it can initialise a static.
bool RegisterStaticReset(std::function<void()> fn);
// Destroys every object, stops every routine, clears the clocks, prefs and queues, and runs the
// registered resets.
void ResetStatics();

}  // namespace engine
