/*
 * Tests a point against a named part of the screen by comparing it with the midpoints of width and
 * height, y growing upwards.
 */
#include "ui/ScreenArea.h"

namespace jex {

bool ScreenAreaContains(ScreenArea area, engine::Vector2 p, float width, float height) {
    // On a 1920 x 1080 screen the midpoints are 960 and 540; the point (960, 700) is in Top but in
    // neither TopLeft nor TopRight, as the comparisons are strict.
    const float midX = width / 2, midY = height / 2;
    switch (area) {
        case ScreenArea::FullScreen:
            return true;
        case ScreenArea::Left:
            return p.x < midX;
        case ScreenArea::Right:
            return p.x > midX;
        case ScreenArea::Top:
            return p.y > midY;
        case ScreenArea::Bottom:
            return p.y < midY;
        case ScreenArea::TopLeft:
            return p.x < midX && p.y > midY;
        case ScreenArea::TopRight:
            return p.x > midX && p.y > midY;
        // The one quarter bounded by the screen's own edges too.
        case ScreenArea::BottomLeft:
            return p.x >= 0 && p.x < midX && p.y >= 0 && p.y < midY;
        case ScreenArea::BottomRight:
            return p.x > midX && p.y < midY;
    }
    return false;
}

}  // namespace jex
