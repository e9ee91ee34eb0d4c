/*
 * Makes the manager available to Lua scripts: its instance, canvas, layer roots, Add calls and
 * modal requests. The Add methods are overloaded in C++, so each variant gets a helper with its
 * own name, whose address can be taken without ambiguity; Overloads then joins each pair under one
 * script name.
 */
#include "platform/lua/Binding.h"
#include "ui/UIBindings.h"
#include "ui/UIManager.h"

namespace jex {

namespace {
using engine::RectTransform;
using engine::SceneObject;
using engine::Transform;

void AddDialogObject(UIManager& m, SceneObject* o) {
    m.AddDialog(o);
}
void AddDialogRect(UIManager& m, RectTransform* r) {
    m.AddDialog(r);
}
void AddWaitingObject(UIManager& m, SceneObject* o) {
    m.AddWaiting(o);
}
void AddWaitingRect(UIManager& m, RectTransform* r) {
    m.AddWaiting(r);
}
void AddAlertObject(UIManager& m, SceneObject* o) {
    m.AddAlert(o);
}
// Accepts a plain Transform, where the dialog and waiting variants need a RectTransform.
void AddAlertTransform(UIManager& m, Transform* t) {
    m.AddAlert(t);
}
}  // namespace

void RegisterUIManager(lua_State* L) {
    // Reading Instance can create the canvas, and onInit runs inside that creation, so a script
    // has to assign onInit before its first read of Instance for the hook to see that manager. The
    // mask's object and image are not bound here; ShowModal, HideModal and ForceHideModal control
    // it.
    jexlua::Class<UIManager, engine::Component>(L, "UIManager")
        .StaticProperty<&UIManager::Instance>("Instance")
        .StaticField<&UIManager::onInit>("onInit")
        .Property<&UIManager::canvas>("canvas")
        .Property<&UIManager::uiCamera>("uiCamera")
        .Property<&UIManager::size>("size")
        .Property<&UIManager::ContentRoot>("ContentRoot")
        .Property<&UIManager::HUDRoot>("HUDRoot")
        .Property<&UIManager::HUD4BattleRoot>("HUD4BattleRoot")
        .Property<&UIManager::HUD4BuildingRoot>("HUD4BuildingRoot")
        .Property<&UIManager::DialogRoot>("DialogRoot")
        .Property<&UIManager::GuideRoot>("GuideRoot")
        .Property<&UIManager::WaitingRoot>("WaitingRoot")
        .Property<&UIManager::AlertRoot>("AlertRoot")
        .Property<&UIManager::TooltipRoot>("TooltipRoot")
        .Overloads<&AddDialogObject, &AddDialogRect>("AddDialog")
        .Overloads<&AddWaitingObject, &AddWaitingRect>("AddWaiting")
        .Overloads<&AddAlertObject, &AddAlertTransform>("AddAlert")
        .Method<&UIManager::ShowModal>("ShowModal")
        .Method<&UIManager::HideModal>("HideModal")
        .Method<&UIManager::ForceHideModal>("ForceHideModal");
}

}  // namespace jex
