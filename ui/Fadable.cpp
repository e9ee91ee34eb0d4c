/*
 * Fades a graphic's opacity step by step, relative to the colour it had when the Fadable was made.
 * Methods that use the graphic throw once it is destroyed; comparisons do not.
 */
#include "ui/Fadable.h"

#include <stdexcept>

#include "platform/engine/Time.h"

namespace jex {

Fadable::Fadable(engine::Graphic* graphic)
    : Alpha(graphic->color().a),
      Col(graphic->color()),
      EncapsulatedComponent(graphic),
      Object(graphic->sceneObject()) {}

engine::Graphic& Fadable::graphic() const {
    engine::Graphic* g = EncapsulatedComponent.get();
    if (!g) throw std::runtime_error("the faded graphic has been destroyed");
    return *g;
}

void Fadable::NoAlpha() {
    engine::Color c = Col;
    c.a = 0;
    graphic().setColor(c);
}

void Fadable::FullAlpha() {
    graphic().setColor(Col);
}

void Fadable::Fade(float Length) {
    engine::Graphic& g = graphic();
    engine::Color c = Col;
    // With Alpha 0.8, a Length of 2 and a frame of 0.1 seconds, a call adds 0.04. A negative
    // Length lowers the alpha.
    c.a = g.color().a + Alpha * static_cast<float>(engine::Time::unscaledDeltaTime()) / Length;
    g.setColor(c);
}

bool Fadable::SetActivity() {
    engine::Graphic& g = graphic();
    engine::SceneObject* o = Object.get();
    // Records the present state and switches nothing on or off.
    Active = o && o->activeInHierarchy() && g.enabled();
    return Active;
}

bool operator==(const Fadable& a, const Fadable& b) {
    return a == b.EncapsulatedComponent.get();
}

bool operator==(const Fadable& a, const engine::Graphic* g) {
    // Once its graphic is destroyed, a Fadable equals nothing, itself included.
    return g && a.EncapsulatedComponent.get() == g;
}

}  // namespace jex
