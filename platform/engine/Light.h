#pragma once
// A light, as plain state: nothing is lit headless; code finds it on its object and reads or sets it.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class Light : public Component {
    JEX_COMPONENT(Light)
  public:
    Color color = Color::white();
    float intensity = 1;
    float range = 10;
};

}  // namespace engine
