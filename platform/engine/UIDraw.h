#pragma once
// What the last frame's draw step drew of the UI: every drawn graphic, back to front, with its
// mesh in world space and its colours multiplied by the alpha of its canvas groups. Tests and
// tools read it; nothing is rendered.
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/UIVertex.h"

namespace engine {

class Canvas;
class Graphic;

struct DrawnGraphic {
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;  // its root canvas
    UIMesh mesh;         // world positions
    float groupAlpha = 1;
};

class UIDraw {
  public:
    static const std::vector<DrawnGraphic>& Items();
};

}  // namespace engine
