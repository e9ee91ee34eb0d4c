#include "ui/Dialog.h"

#include "foundation/ObjectPool.h"
#include "platform/engine/PersistentCall.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Text.h"
#include "ui/UIManager.h"

namespace jex::UI {

struct DialogReset {
    static void Run() {
        Dialog::mTargetDialog.reset();
        Dialog::mNextDialog.reset();
        Dialog::mCurrentAlert.reset();
        Dialog::mWaiting.reset();
    }
};

namespace {
const bool g_reset = engine::RegisterStaticReset(&DialogReset::Run);

// What a template's buttons may wire instead of their own view's Hide: the shown dialog's close.
const bool g_calls = [] {
    engine::CallTargets::Static("UI.Dialog", "Hide", [] { Dialog::Hide(); });
    engine::CallTargets::Static("UI.Dialog", "Hide",
                                [](int state) { Dialog::Hide(static_cast<DialogState>(state)); });
    return true;
}();

engine::SceneObject* Child(engine::SceneObject* o, const std::string& path) {
    engine::Transform* t = o->transform()->Find(path);
    return t ? t->sceneObject() : nullptr;
}

void SetChildText(engine::SceneObject* o, const std::string& message) {
    if (engine::SceneObject* child = Child(o, "Text"))
        if (auto* text = child->GetComponent<engine::Text>()) text->setText(message);
}
}  // namespace

void Dialog::Show(engine::SceneObject* obj, bool isModal, DialogCloseDelegate closeCallback,
                  DialogShowedDelegate showCallback) {
    if (!obj) return;
    auto* view = obj->GetComponent<UIDialogView>();
    if (!view) view = obj->AddComponent<UIDialogView>();
    if (closeCallback) view->hideCallback.Add(std::move(closeCallback));
    if (showCallback) view->ShowedEvent.Add(std::move(showCallback));
    view->mIsModal = isModal;
    // The same view shown twice while it waits keeps waiting: dropping it would tell its callers
    // that it closed.
    if (mNextDialog && mNextDialog.get() != view) {
        UIDialogView* dropped = mNextDialog.get();
        mNextDialog.reset();
        dropped->Remove();
    }
    mNextDialog = view;
    Hide(DialogState::OK, [](UIDialogView*, DialogState) { ShowEx(); });
}

void Dialog::ShowEx() {
    if (!mNextDialog) return;
    UIDialogView* view = mNextDialog.get();
    mTargetDialog = view;
    mNextDialog.reset();
    UIManager* ui = UIManager::Instance();
    // A non-modal dialog lowers the count, as scripts have always seen it do.
    if (view->mIsModal)
        ui->ShowModal(true);
    else
        ui->HideModal(true);
    // A box shown again from its own close callback was parked by its removal a moment ago: the
    // pool gives it up, so that it is neither on the hide layer nor handed to another caller.
    ObjectPool::Unpark(view->sceneObject());
    ui->AddDialog(view->sceneObject());
    view->HideEvent.Add(&DialogHide);
    view->Show();
}

void Dialog::Hide(DialogState state, DialogCloseDelegate callback) {
    if (!mTargetDialog) {
        if (callback) callback(nullptr, state);
        return;
    }
    UIDialogView* view = mTargetDialog.get();
    if (callback) view->hideCallback.Add(std::move(callback));
    view->Hide(state);
}

void Dialog::DialogHide(UIDialogView*, DialogState) {
    UIManager::Instance()->HideModal(true);
    mTargetDialog.reset();
}

void Dialog::Reset() {
    mTargetDialog.reset();
    mNextDialog.reset();
}

void Dialog::ShowMessage(const std::string& message, DialogCloseDelegate closeCallback) {
    engine::SceneObject* box = ObjectPool::Spawn(kBundle, "messagebox");
    if (box) SetChildText(box, message);
    Show(box, true, std::move(closeCallback), nullptr);
}

void Dialog::ShowMessage(const std::string& message, DialogCloseDelegate closeCallback, bool showCancel,
                         bool showClose) {
    engine::SceneObject* box = ObjectPool::Spawn(kBundle, "messagebox");
    if (box) {
        SetChildText(box, message);
        // Each flag switches the button of the other name, as the scripts have always had it.
        if (engine::SceneObject* close = Child(box, "ButtonClose")) close->SetActive(showCancel);
        if (engine::SceneObject* cancel = Child(box, "btn/ButtonCancel")) cancel->SetActive(showClose);
    }
    Show(box, true, std::move(closeCallback), nullptr);
}

void Dialog::ShowWaiting(const std::string& message) {
    if (!mWaiting) {
        mWaiting = ObjectPool::Spawn(kBundle, "waiting");
        if (!mWaiting) return;
        UIManager::Instance()->AddWaiting(mWaiting.get());
    }
    engine::SceneObject* overlay = mWaiting.get();
    if (auto* rect = dynamic_cast<engine::RectTransform*>(overlay->transform())) {
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        rect->setOffsetMin({0, 0});
        rect->setOffsetMax({0, 0});
    }
    SetChildText(overlay, message);
}

void Dialog::CloseWaiting() {
    if (!mWaiting) return;
    engine::SceneObject* overlay = mWaiting.get();
    mWaiting.reset();
    ObjectPool::Recycle(overlay);
}

void Dialog::Alert(const std::string& message) {
    if (!mCurrentAlert) {
        ShowAlertMessage(message);
        return;
    }
    mCurrentAlert->PlayStopAnim([message] {
        mCurrentAlert.reset();
        ShowAlertMessage(message);
    });
}

void Dialog::ShowAlertMessage(const std::string& message) {
    engine::SceneObject* obj = ObjectPool::Spawn(kBundle, "alerttext");
    if (!obj) return;
    if (auto* text = obj->GetComponentInChildren<engine::Text>()) text->setText(message);
    UIManager::Instance()->AddAlert(obj);
    auto* view = obj->GetComponent<UIAlertView>();
    if (!view) view = obj->AddComponent<UIAlertView>();
    mCurrentAlert = view;
    view->PlayAnim(&RemoveAlert);
}

void Dialog::RemoveAlert() {
    mCurrentAlert.reset();
}

}  // namespace jex::UI
