#pragma once
// A canvas's hit-test component: while it is disabled, the event system does not hit the graphics
// of its canvas. It counts only on an object that carries a live canvas. A graphic goes by the
// nearest canvas at or above it that carries one, so a nested canvas with a hit-test component of
// its own is hit as that one says; a graphic with none above it is hit as before (the toolkit hits
// every drawn graphic by default, so templates that never placed one keep working).
//
//   canvasObject->GetComponent<GraphicRaycaster>()->setEnabled(false);  // no hits while it is off
#include "platform/engine/Component.h"

namespace engine {

class Transform;

class GraphicRaycaster : public Component {
    JEX_COMPONENT(GraphicRaycaster)
  public:
    // Whether the graphics at t may be hit as far as the hit-test components above them go.
    static bool HitsAt(const Transform* t);
};

}  // namespace engine
