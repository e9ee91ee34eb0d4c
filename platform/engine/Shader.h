#pragma once
// A shader, by name only: nothing is drawn here, but materials and scripts look shaders up.
#include "platform/engine/Object.h"

namespace engine {

class Shader : public Object {
  public:
    static constexpr const char* kTypeName = "Engine.Shader";
};

}  // namespace engine
