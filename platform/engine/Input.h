#pragma once
// Input: the touches of this frame, the submit action, and (Application.h) the screen size. The
// player has no touch screen; tests and tools script the touches:
//
//   Input::SimulateTouch(0, TouchPhase::Began, {100, 200});  // seen in the next frame
//   Engine::Step(dt);                                // touch 0 began at (100, 200)
//   Engine::Step(dt);                                // touch 0 stationary
//   Input::SimulateTouch(0, TouchPhase::Ended, {100, 200});
//   Engine::Step(dt);                                // touch 0 ended, gone in the frame after
//
// Every frame begins by taking up what was scripted since the last one (in the order scripted: a
// touch scripted twice keeps its last phase and position); a touch that went on without news is
// stationary. The UI event system reads the list in the frame's touch stage. Keys are held from
// the frame after SimulateKey(key, true) until the frame after SimulateKey(key, false).
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// The keys the system reads: the phone's back key arrives as Escape.
enum class KeyCode { Escape };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position{};  // pixels from the screen's lower-left corner
    Vector2 deltaPosition{};
    int tapCount = 1;
};

class Input {
  public:
    static int touchCount();
    // Null outside 0 .. touchCount() - 1.
    static const Touch* GetTouch(int index);
    static const std::vector<engine::Touch>& touches();
    // The submit action (a confirm key) was pressed in this frame.
    static bool submitPressed();
    // Whether the key is held in this frame.
    static bool GetKey(KeyCode key);

    // Scripted input, taken up by the next frame. A Began for a finger that is down ends nothing:
    // it moves the touch there as a Moved one.
    static void SimulateTouch(int fingerId, TouchPhase phase, Vector2 position);
    // A press and a release at one point, in two frames: Began in the next, Ended in the one after.
    static void SimulateTap(int fingerId, Vector2 position);
    static void SimulateSubmit();
    static void SimulateKey(KeyCode key, bool held);

    // The frame's first step (Engine::Step).
    static void BeginFrame();
};

}  // namespace engine
