#pragma once
// A camera: for now only what the system sets on it, the layers it draws.
#include <cstdint>

#include "platform/engine/Component.h"

namespace engine {

class Camera : public Component {
    JEX_COMPONENT(Camera)
  public:
    // Bit n set: layer n is drawn. All layers by default.
    std::int32_t cullingMask = -1;
};

}  // namespace engine
