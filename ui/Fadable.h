#pragma once
// One graphic that a CanvasController fades: the graphic with the colour it had when it was taken
// into the controller's list, which every fade comes back to.
//
//   Fadable f(image);
//   f.NoAlpha();          // the colour taken, fully transparent
//   f.Fade(0.4f);         // one frame's share of a 0.4 s fade in, on unscaled time
//   f.FullAlpha();        // the colour taken
#include "platform/engine/Graphic.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"

namespace jex {

class Fadable {
  public:
    explicit Fadable(engine::Graphic* graphic);

    // The graphic's object is active in the hierarchy and the graphic enabled; taken by SetActivity.
    bool Active = false;
    // The graphic's alpha and whole colour when this was made.
    float Alpha = 0;
    engine::Color Col{};
    engine::Ref<engine::Graphic> EncapsulatedComponent;
    engine::Ref<engine::SceneObject> Object;

    void NoAlpha();
    void FullAlpha();
    // Moves the graphic's alpha by one unscaled frame step's share of Alpha over Length seconds (down
    // for a negative Length). Not clamped: the end of a fade sets the whole colour back.
    void Fade(float Length);
    bool SetActivity();

    // A destroyed graphic is no graphic: it equals nothing, itself included.
    friend bool operator==(const Fadable& a, const Fadable& b);
    friend bool operator==(const Fadable& a, const engine::Graphic* g);

  private:
    // The graphic, or an error for one that was destroyed since.
    engine::Graphic& graphic() const;
};

}  // namespace jex
