#pragma once
// The parts of the screen that a touch input may be limited to, in screen pixels from the lower
// left corner. Points on a half line (x = W/2 or y = H/2) belong to no half.
#include <cstdint>

#include "platform/engine/Math.h"

namespace jex {

enum class ScreenArea : std::int32_t {
    FullScreen = 0,
    Left = 1,
    Right = 2,
    Top = 3,
    Bottom = 4,
    TopLeft = 5,
    TopRight = 6,
    BottomLeft = 7,
    BottomRight = 8,
};

// Whether p lies in the area of a screen of width x height pixels; a value outside the
// enumeration holds no point.
bool ScreenAreaContains(ScreenArea area, engine::Vector2 p, float width, float height);

}  // namespace jex
