#pragma once
// The dialog service: dialogs, message boxes, the waiting overlay and floating alerts on the root
// canvas. At most one dialog is shown and one waits: a new dialog closes the shown one with OK and
// comes up when that one has finished closing; a waiting dialog that a newer one overtakes is
// dropped (back to the pool, its callbacks told with its stored state). Modal dialogs hold the
// modal mask while they are shown.
//
//   UI::Dialog::Show(obj, true, [](UIDialogView* v, DialogState s) { ... });
//   UI::Dialog::Hide(DialogState::CANCEL);          // the shown dialog closes; the callback hears it
//   UI::Dialog::ShowMessage("No network", onClose); // "messagebox" of uibase.u3d, modal
//   UI::Dialog::ShowWaiting("Loading");  ...  UI::Dialog::CloseWaiting();
//   UI::Dialog::Alert("Saved");                     // a newer alert cuts the one on screen short
//
// The service wires no buttons: a box's buttons call Hide with a state themselves (their template
// wires them).
#include <functional>
#include <string>

#include "platform/engine/SceneObject.h"
#include "ui/DialogState.h"
#include "ui/UIAlertView.h"
#include "ui/UIDialogView.h"

namespace jex::UI {

class Dialog {
  public:
    static constexpr const char* kBundle = "uibase.u3d";

    // source is null when a close request finds no shown dialog.
    using DialogCloseDelegate = std::function<void(UIDialogView* source, DialogState state)>;
    using DialogShowedDelegate = std::function<void(UIDialogView* source)>;

    // Nothing for a null object.
    static void Show(engine::SceneObject* obj, bool isModal = true,
                     DialogCloseDelegate closeCallback = nullptr,
                     DialogShowedDelegate showCallback = nullptr);
    // Closes the shown dialog with state; callback runs at its removal, or at once with a null
    // source when no dialog is shown.
    static void Hide(DialogState state = DialogState::OK, DialogCloseDelegate callback = nullptr);
    static void Hide(DialogCloseDelegate callback) { Hide(DialogState::OK, std::move(callback)); }
    // A dialog is the shown one (also while it closes).
    static bool isShow() { return static_cast<bool>(mTargetDialog); }
    // Forgets the shown and the waiting dialog; their objects and the modal mask stay as they are.
    static void Reset();

    static void ShowMessage(const std::string& message, DialogCloseDelegate closeCallback = nullptr);
    // showCancel switches "ButtonClose", showClose "btn/ButtonCancel".
    static void ShowMessage(const std::string& message, DialogCloseDelegate closeCallback, bool showCancel,
                            bool showClose);

    static void ShowWaiting(const std::string& message = "");
    static void CloseWaiting();

    static void Alert(const std::string& message);

    static UIDialogView* targetDialog() { return mTargetDialog.get(); }
    static UIDialogView* nextDialog() { return mNextDialog.get(); }
    static UIAlertView* currentAlert() { return mCurrentAlert.get(); }
    static engine::SceneObject* waiting() { return mWaiting.get(); }

  private:
    friend struct DialogReset;
    static void ShowEx();
    static void DialogHide(UIDialogView* view, DialogState state);
    static void ShowAlertMessage(const std::string& message);
    static void RemoveAlert();

    static inline engine::Ref<UIDialogView> mTargetDialog;
    static inline engine::Ref<UIDialogView> mNextDialog;
    static inline engine::Ref<UIAlertView> mCurrentAlert;
    static inline engine::Ref<engine::SceneObject> mWaiting;
};

}  // namespace jex::UI
