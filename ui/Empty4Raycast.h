#pragma once
// An invisible hit area: a UI graphic with an empty mesh, so it draws nothing but still takes hits
// over its whole rectangle (a graphic is hit by its rectangle, not by its mesh).
#include "platform/engine/Graphic.h"

namespace jex {

class Empty4Raycast : public engine::Graphic {
    JEX_COMPONENT(Empty4Raycast)
  protected:
    void OnPopulateMesh(engine::VertexHelper& vh) override { vh.Clear(); }
};

}  // namespace jex
