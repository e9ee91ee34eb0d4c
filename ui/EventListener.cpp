/*
 * Forwards pointer, select and submit events on a UI element to the script functions stored on the
 * listener. Pointer events share one path, which calls the script function first and then the
 * click effect's method; select and submit call the script function alone. The pass operations
 * hand an event on to another object hit under the pointer.
 */
#include "ui/EventListener.h"

#include "platform/engine/EventSystem.h"
#include "ui/ListenerCall.h"

namespace jex {

using engine::BaseEventData;
using engine::PointerEventData;
using engine::SceneObject;
using jexlua::LuaRef;
using M = ScriptBehaviourMethod;

JEX_DEFINE_COMPONENT(EventListener, ScriptBehaviourBase, "EventListener",
                     [](engine::ComponentType& t) { t.Field("mClickEffect", &EventListener::mClickEffect); })

// Added before the flag is written: a new listener's creation sees the default and loads the click
// effect even when the flag is about to be cleared.
EventListener* EventListener::Get(SceneObject* obj, LuaRef target, bool effect) {
    EventListener* l = GetListener<EventListener>("EventListener.Get", obj, std::move(target));
    l->mClickEffect = effect;
    return l;
}

EventListener* EventListener::Get(engine::Transform* t, LuaRef target, bool effect) {
    EventListener* l = GetListener<EventListener>("EventListener.Get", t, std::move(target));
    l->mClickEffect = effect;
    return l;
}

void EventListener::OnCreate() {
    ScriptBehaviourBase::OnCreate();
    // Tested after the base's creation step. A class name means the component has a module of its
    // own, and the click effect is not loaded.
    if (m_LuaClassName.empty() && mClickEffect) DoFile(kClickEffectModule);
}

void EventListener::OnDestroy() {
    // Drops the references so that a destroyed listener does not keep script functions and their
    // receiver alive.
    for (LuaRef* f : {&onClick, &onDown, &onEnter, &onExit, &onUp, &onSelect, &onUpdateSelect, &onSubmit})
        *f = nullptr;
    mTarget = nullptr;
    ScriptBehaviourBase::OnDestroy();
}

void EventListener::Pointer(const LuaRef& fn, M effect, PointerEventData& data) {
    // The script may destroy this listener, so self is tested before mClickEffect is read. The
    // flag counts as the script left it, and a script error leaves by exception before the effect
    // runs.
    engine::Ref<EventListener> self(this);
    // Copies: the script may store other functions or another target while it runs.
    CallListenerFunction(LuaRef(fn), LuaRef(mTarget), sceneObject(), SharedEventData(data));
    if (self && mClickEffect) CallMethod(effect);
}

void EventListener::HandleClick(PointerEventData& data) {
    Pointer(onClick, M::on_click, data);
}
void EventListener::HandleEnter(PointerEventData& data) {
    Pointer(onEnter, M::on_pointer_enter, data);
}
void EventListener::HandleDown(PointerEventData& data) {
    Pointer(onDown, M::on_pointer_down, data);
}
void EventListener::HandleUp(PointerEventData& data) {
    Pointer(onUp, M::on_pointer_up, data);
}
void EventListener::HandleExit(PointerEventData& data) {
    Pointer(onExit, M::on_pointer_exit, data);
}

void EventListener::HandleSelect(BaseEventData& data) {
    CallListenerFunction(LuaRef(onSelect), LuaRef(mTarget), sceneObject(), SharedEventData(data));
}

void EventListener::HandleSubmit(BaseEventData& data) {
    // Unlike the select and pointer calls, this one does not pass the element: the function gets
    // the receiver, when set, and the data.
    CallListenerFunction(LuaRef(onSubmit), LuaRef(mTarget), SharedEventData(data));
}

SceneObject* EventListener::HitBelow(PointerEventData& data) const {
    engine::EventSystem* es = engine::EventSystem::current();
    if (!es) return nullptr;
    for (const engine::RaycastResult& hit : es->RaycastAll(data)) {
        SceneObject* o = hit.sceneObject.get();
        if (!o || o == sceneObject()) continue;
        // The data then describes the object it is delivered to, and it keeps this hit after the
        // pass operation returns.
        data.pointerCurrentRaycast = hit;
        return o;
    }
    return nullptr;
}

void EventListener::PassPointerDownEvent(PointerEventData& data) {
    if (SceneObject* o = HitBelow(data))
        engine::ExecuteEvents::Execute<engine::IPointerDownHandler>(
            o, data, &engine::IPointerDownHandler::HandleDown, "HandleDown");
}

void EventListener::PassPointerUpEvent(PointerEventData& data) {
    if (SceneObject* o = HitBelow(data))
        engine::ExecuteEvents::Execute<engine::IPointerUpHandler>(
            o, data, &engine::IPointerUpHandler::HandleUp, "HandleUp");
}

void EventListener::PassPointerClickEvent(PointerEventData& data) {
    if (SceneObject* o = HitBelow(data))
        engine::ExecuteEvents::Execute<engine::IPointerClickHandler>(
            o, data, &engine::IPointerClickHandler::HandleClick, "HandleClick");
}

}  // namespace jex
