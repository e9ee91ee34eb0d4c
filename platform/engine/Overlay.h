#pragma once
// The immediate-mode overlay: components add labels in their overlay handler each frame; the list
// holds the labels of the last drawn frame.
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/TextAnchor.h"

namespace engine {

struct LabelStyle {
    int fontSize = 14;
    Color color = Color::white();
    TextAnchor anchor = TextAnchor::UpperLeft;
};

struct OverlayLabel {
    Rect rect;
    std::string text;
    LabelStyle style;
};

class Overlay {
  public:
    static void Label(Rect r, std::string text, LabelStyle style = {});
    static const std::vector<OverlayLabel>& Labels();
    static void Clear();
};

}  // namespace engine
