#pragma once
// What draws an object in the world. Headless: a renderer is its enabled flag and its settings; the
// effects switch them on and read them back.
#include "platform/engine/Component.h"

namespace engine {

class Renderer : public Component {
    JEX_COMPONENT(Renderer)
};

// Draws the object's mesh (an effect's flash, trail or halo).
class MeshRenderer : public Renderer {
    JEX_COMPONENT(MeshRenderer)
};

}  // namespace engine
