/*
 * Connects the message dialog's text and buttons to the dialog system. OnStart hooks the clicks,
 * and each handler closes the dialog through UI::Dialog with its own result. Children are looked
 * up by name at each use, and a missing one is skipped.
 */
#include "startup/UpdateDialogController.h"

#include "platform/engine/Button.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"
#include "ui/Dialog.h"

namespace jex {

JEX_DEFINE_COMPONENT(UpdateDialogController, engine::Component, "UpdateDialogController", nullptr)

namespace {
// Null when either the child or the component on it is absent, so callers test the result.
template <class T>
T* ChildComponent(engine::Transform* parent, const char* path) {
    engine::Transform* child = parent->Find(path);
    return child ? child->sceneObject()->GetComponent<T>() : nullptr;
}
}  // namespace

void UpdateDialogController::SetMessage(const std::string& msg) {
    if (auto* text = ChildComponent<engine::Text>(transform(), "Text")) text->setText(msg);
}

void UpdateDialogController::OKHandler() {
    UI::Dialog::Hide(DialogState::OK, nullptr);
}

void UpdateDialogController::CancelHandler() {
    UI::Dialog::Hide(DialogState::CANCEL, nullptr);
}

void UpdateDialogController::OnStart() {
    // The click handlers capture this weak reference instead of the raw pointer, so a click
    // arriving after the controller is gone does nothing.
    engine::Ref<UpdateDialogController> self(this);
    if (auto* ok = ChildComponent<engine::Button>(transform(), "ButtonOK"))
        ok->onClick.Add([self] {
            if (self) self->OKHandler();
        });
    if (auto* cancel = ChildComponent<engine::Button>(transform(), "ButtonCancel"))
        cancel->onClick.Add([self] {
            if (self) self->CancelHandler();
        });
}

}  // namespace jex
