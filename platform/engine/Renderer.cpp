#include "platform/engine/Renderer.h"

namespace engine {

JEX_DEFINE_COMPONENT(Renderer, Component, "Engine.Renderer", nullptr)
JEX_DEFINE_COMPONENT(MeshRenderer, Renderer, "Engine.MeshRenderer", nullptr)

}  // namespace engine
