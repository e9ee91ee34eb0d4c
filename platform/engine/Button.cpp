/*
 * Turns pointer clicks and submit actions into one call, Press, which runs the template's wired
 * calls and then the handlers added at run time, provided the button is live and no canvas group
 * refuses input.
 */
#include "platform/engine/Button.h"

#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/SceneObject.h"

namespace engine {

namespace {
void ButtonFields(ComponentType& t) {
    t.Field("interactable", &Button::interactable).Reference("targetGraphic", &Button::targetGraphic);
    PersistentCalls::DeclareField(t, "onClick", &Button::onClickCalls);
}
}  // namespace

JEX_DEFINE_COMPONENT(Button, Component, "Engine.Button", &ButtonFields)

void Button::OnCreate() {
    onClickCalls.Resolve(sceneObject());
}

bool Button::IsInteractable() const {
    return interactable && CanvasGroup::InteractableAt(transform());
}

void Button::Press() {
    if (!isLive() || !IsInteractable()) return;
    // A wired call may destroy this button, so the reference is tested before the member onClick
    // is touched.
    Ref<Button> self(this);
    onClickCalls.Invoke();
    if (self) onClick.Invoke();
}

void Button::HandleClick(PointerEventData&) {
    Press();
}

void Button::HandleSubmit(BaseEventData&) {
    Press();
}

}  // namespace engine
