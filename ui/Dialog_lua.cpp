/*
 * Gives Lua scripts the dialog service as UI.Dialog, with the DialogState values beside it. A
 * function pointer carries no default arguments, so the calls that have them go through small
 * wrappers, one for each argument count offered, and the C++ defaults are filled in there.
 * RegisterDialog groups these wrappers under one script name and binds the functions without
 * defaults directly. Callbacks arrive by value and are moved on into the service.
 */
#include "platform/lua/Binding.h"
#include "ui/Dialog.h"
#include "ui/UIBindings.h"

namespace jex {

namespace {
using UI::Dialog;
using Close = Dialog::DialogCloseDelegate;

// With the object alone the dialog is modal and has no callbacks.
void Show1(engine::SceneObject* obj) {
    Dialog::Show(obj);
}
void Show3(engine::SceneObject* obj, bool isModal, Close closeCallback) {
    Dialog::Show(obj, isModal, std::move(closeCallback));
}
void Show4(engine::SceneObject* obj, bool isModal, Close closeCallback,
           Dialog::DialogShowedDelegate showCallback) {
    Dialog::Show(obj, isModal, std::move(closeCallback), std::move(showCallback));
}
void Hide0() {
    Dialog::Hide();
}
// Resolves to the overload that takes just a callback, so the dialog closes with OK.
void Hide1(Close callback) {
    Dialog::Hide(std::move(callback));
}
void Hide2(DialogState state, Close callback) {
    Dialog::Hide(state, std::move(callback));
}
void ShowMessage1(const std::string& message) {
    Dialog::ShowMessage(message);
}
void ShowMessage2(const std::string& message, Close closeCallback) {
    Dialog::ShowMessage(message, std::move(closeCallback));
}
void ShowMessage4(const std::string& message, Close closeCallback, bool showCancel, bool showClose) {
    Dialog::ShowMessage(message, std::move(closeCallback), showCancel, showClose);
}
void ShowWaiting0() {
    Dialog::ShowWaiting();
}
// A nil message counts as "".
void ShowWaiting1(std::optional<std::string> message) {
    Dialog::ShowWaiting(message.value_or(""));
}
}  // namespace

void RegisterDialog(lua_State* L) {
    jexlua::Enum<DialogState>(
        L, "DialogState",
        {{"OK", DialogState::OK}, {"CANCEL", DialogState::CANCEL}, {"CLOSE", DialogState::CLOSE}});
    jexlua::Class<Dialog>(L, "UI.Dialog")
        .StaticOverloads<&Show1, &Show3, &Show4>("Show")
        .StaticOverloads<&Hide0, &Hide2, &Hide1>("Hide")
        .StaticProperty<&Dialog::isShow>("isShow")
        .Static<&Dialog::Reset>("Reset")
        .StaticOverloads<&ShowMessage1, &ShowMessage2, &ShowMessage4>("ShowMessage")
        .StaticOverloads<&ShowWaiting0, &ShowWaiting1>("ShowWaiting")
        .Static<&Dialog::CloseWaiting>("CloseWaiting")
        .Static<&Dialog::Alert>("Alert");
}

}  // namespace jex
