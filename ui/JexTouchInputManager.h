#pragma once
// Every live touch input, in the order they were made, so that one input can ask whether another
// claims a point of the screen.
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace jex {

class JexTouchInput;

class JexTouchInputManager {
  public:
    // Adds the input unless it is there already.
    static void RegisterTouchInput(JexTouchInput* input);
    static void UnregisterTouchInput(JexTouchInput* input);
    // False when target is null or destroyed; else whether any other input claims pos.
    static bool CheckPosition(JexTouchInput* target, engine::Vector2 pos);

    static const std::vector<engine::Ref<JexTouchInput>>& list();
};

}  // namespace jex
