#pragma once
// The frame loop. One frame, in order: clocks; input (the touch list taken up first, Input.h;
// touches, platform messages, finished requests); a pending scene load; start handlers; physics
// steps with their routines; frame handlers; routines whose wait is over; late-frame handlers;
// layout and drawing; deferred destructions; end-of-frame routines; stored preferences.
#include <chrono>
#include <functional>
#include <string>

namespace engine {

class Engine {
  public:
    // Runs one frame of dt seconds of unscaled time.
    static void Step(double dt);
    // Pause and resume between frames.
    static void SetPaused(bool paused);
    // Runs the quit handlers and destroys every object; called by the player at the end of the loop.
    static void Shutdown();

    // Queues a platform message: delivered on the main loop in the next input step to every component
    // of the top-level object objectName that declared method. Any thread.
    static void PostPlatformMessage(const std::string& objectName, const std::string& method,
                                    const std::string& arg);

    // Work that platform services add to a step of every frame. Touch runs first in the input step
    // (touches, back key, UI pointer events), then platform messages are delivered, then Input
    // (finished web requests), then the functions given to Post. Layout runs before drawing.
    enum class Stage { Touch, Input, Layout, Draw };
    static int AddHook(Stage stage, std::function<void()> fn);
    static void RemoveHook(int id);

    // Runs fn in the next frame's input step (asynchronous requests finish from there on).
    static void Post(std::function<void()> fn);

    // How the player waits between frames without spinning (web requests install a poll).
    using IdleWaiter = std::function<void(std::chrono::steady_clock::time_point deadline)>;
    static void SetIdleWaiter(IdleWaiter w);
    static void WaitUntil(std::chrono::steady_clock::time_point deadline);
};

}  // namespace engine
