#pragma once
// A wake-up for the waits between frames that a signal handler may raise. Once raised it stays
// raised: every wait, the one under way and all later ones, returns at once, so a quit asked for by
// a signal never waits out a long frame.
#include <chrono>

namespace engine {

class Wakeup {
  public:
    // Async-signal-safe (an atomic store and a write(2)).
    static void Raise() noexcept;
    static bool raised() noexcept;
    // A descriptor that is readable once raised, for polls that watch other descriptors too; -1
    // when the system gave none.
    static int fd();
    // Sleeps until the deadline or until raised, whichever comes first.
    static void SleepUntil(std::chrono::steady_clock::time_point deadline);
};

}  // namespace engine
