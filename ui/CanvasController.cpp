/*
 * Fades the graphics below a scene object in or out together and keeps its raycaster off
 * meanwhile. Initialise collects the graphics, leaving out those an exclusive nested controller
 * holds. FadeIn and FadeOut stop the running routine, switch the raycaster off and start a new
 * routine, which steps the alpha frame by frame and ends on full alpha; the fade-out then
 * deactivates the object.
 */
#include "ui/CanvasController.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace jex {

namespace {
void Fields(engine::ComponentType& t) {
    t.Field("DefaultSpeed", &CanvasController::DefaultSpeed)
        .Field("AutoFade", &CanvasController::AutoFade)
        .Field("ExclusiveController", &CanvasController::ExclusiveController);
}
}  // namespace

JEX_DEFINE_COMPONENT(CanvasController, engine::Component, "CanvasController", &Fields)

void CanvasController::OnCreate() {
    Initialise();
}

void CanvasController::OnEnable() {
    if (AutoFade) FadeIn(DefaultSpeed);
}

// Override throws the list away and builds it again; otherwise a second call returns at once.
// TreeOverload hands the same rebuild down to the nested controllers.
void CanvasController::Initialise(bool Override, bool TreeOverload) {
    if (Override) {
        Initialised = false;
        FadableComponents.clear();
    }
    if (Initialised) return;

    // Nested controllers build their lists first, so that the exclusive ones already hold their
    // graphics when this one looks.
    const auto controllers = sceneObject()->GetComponentsInChildren<CanvasController>(true);
    // Skipping this controller keeps the call from recursing into itself.
    for (CanvasController* c : controllers)
        if (c != this) c->Initialise(TreeOverload, TreeOverload);

    // Every graphic of this toolkit is maskable (images, texts and what derives from them).
    for (engine::Graphic* g : sceneObject()->GetComponentsInChildren<engine::Graphic>(true)) {
        const bool heldElsewhere = std::any_of(controllers.begin(), controllers.end(), [&](auto* c) {
            return c->ExclusiveController && c->Holds(g);
        });
        if (!heldElsewhere) FadableComponents.emplace_back(g);
    }

    auto* raycaster = sceneObject()->GetComponent<engine::GraphicRaycaster>();
    IsRaycaster = raycaster != nullptr;
    CanvasRaycaster = raycaster;
    Initialised = true;
}

bool CanvasController::Holds(const engine::Graphic* g) const {
    return std::any_of(FadableComponents.begin(), FadableComponents.end(),
                       [&](const Fadable& f) { return f == g; });
}

void CanvasController::NoAlpha() {
    for (Fadable& f : FadableComponents) f.NoAlpha();
}

void CanvasController::FullAlpha() {
    for (Fadable& f : FadableComponents) f.FullAlpha();
}

void CanvasController::SetActivity() {
    for (Fadable& f : FadableComponents) f.SetActivity();
}

void CanvasController::SetRaycasting(bool on) {
    if (!IsRaycaster) return;
    if (engine::GraphicRaycaster* r = CanvasRaycaster.get()) r->setEnabled(on);
}

void CanvasController::FadeIn(float Length) {
    if (!sceneObject()->activeInHierarchy()) return;
    if (!Initialised) Initialise();
    // Only one fade may drive the graphics. A fade stopped halfway leaves the raycaster off, and
    // its successor takes over switching it on.
    StopAllRoutines();
    SetRaycasting(false);
    SetActivity();
    StartRoutine(FadeInComponents(Length), "FadeInComponents");
}

void CanvasController::FadeOut(float Duration) {
    if (!sceneObject()->activeInHierarchy()) return;
    StopAllRoutines();
    SetRaycasting(false);
    SetActivity();
    StartRoutine(FadeOutComponents(Duration), "FadeOutComponents");
}

// Both fades step at the end of the frame, by the frame's unscaled length.
engine::Routine CanvasController::FadeInComponents(float Length) {
    NoAlpha();
    float remaining = Length;
    // A length of zero or less skips the loop and goes straight to full alpha. A length of 1 with
    // frames of 0.25 takes four steps.
    while (remaining > 0) {
        for (Fadable& f : FadableComponents)
            if (f.Active) f.Fade(Length);
        remaining -= static_cast<float>(engine::Time::unscaledDeltaTime());
        co_await engine::WaitForEndOfFrame();
    }
    // Sets the exact end value, whatever the frame lengths added up to.
    FullAlpha();
    SetRaycasting(true);
}

engine::Routine CanvasController::FadeOutComponents(float Duration) {
    FullAlpha();
    float remaining = Duration;
    while (remaining > 0) {
        for (Fadable& f : FadableComponents)
            if (f.Active) f.Fade(-Duration);
        remaining -= static_cast<float>(engine::Time::unscaledDeltaTime());
        co_await engine::WaitForEndOfFrame();
    }
    // Nothing is awaited between here and SetActive, so the full alpha is not drawn; it leaves the
    // graphics visible for the next time the object is enabled.
    FullAlpha();
    // With AutoFade the fade-in that runs when the object is enabled again gives the hits back.
    if (!AutoFade) SetRaycasting(true);
    sceneObject()->SetActive(false);
}

}  // namespace jex
