#pragma once
// Fades every UI graphic under its object in or out together, on unscaled time, so that fades run on
// while the game's time scale is 0. While a fade runs the canvas takes no pointer hits; the
// controller fades in by itself whenever it is enabled, and a fade-out ends with its object
// inactive. Controllers nest: a nested one marked exclusive keeps its graphics to itself.
//
//   auto* fader = panel->AddComponent<CanvasController>();  // fades in over DefaultSpeed seconds
//   fader->FadeOut(0.25f);   // a quarter second later the panel is inactive, at full colour again
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GraphicRaycaster.h"
#include "platform/engine/Routine.h"
#include "ui/Fadable.h"

namespace jex {

class CanvasController : public engine::Component {
    JEX_COMPONENT(CanvasController)
  public:
    // Fade length in seconds when none is given.
    float DefaultSpeed = 0.4f;
    // Fade in whenever the component is enabled.
    bool AutoFade = true;
    // Graphics this controller holds are not faded by the controllers above it.
    bool ExclusiveController = false;

    std::vector<Fadable> FadableComponents;
    // The object carries the canvas's hit-test component, kept in CanvasRaycaster.
    bool IsRaycaster = false;
    bool Initialised = false;
    engine::Ref<engine::GraphicRaycaster> CanvasRaycaster;

    // Builds the list once; Override rebuilds it, and TreeOverload rebuilds the nested controllers'
    // lists too.
    void Initialise(bool Override = false, bool TreeOverload = false);
    void NoAlpha();
    void FullAlpha();
    void SetActivity();
    // Nothing on an object that is not active in the hierarchy.
    void FadeIn() { FadeIn(DefaultSpeed); }
    void FadeIn(float Length);
    void FadeOut() { FadeOut(DefaultSpeed); }
    void FadeOut(float Duration);

  protected:
    void OnCreate() override;
    void OnEnable() override;

  private:
    engine::Routine FadeInComponents(float Length);
    engine::Routine FadeOutComponents(float Duration);
    bool Holds(const engine::Graphic* g) const;
    void SetRaycasting(bool on);
};

}  // namespace jex
