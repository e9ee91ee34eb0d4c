/*
 * Passes drops on an element, and the pointer's entering and leaving, on to script functions. Get
 * finds or adds the listener and sets its receiver; each handler reads its own field when the
 * event comes, so the three functions can be set or replaced independently.
 */
#include "ui/DropEventListener.h"

#include "ui/ListenerCall.h"

namespace jex {

using engine::PointerEventData;
using jexlua::LuaRef;

JEX_DEFINE_COMPONENT(DropEventListener, engine::Component, "DropEventListener", nullptr)

DropEventListener* DropEventListener::Get(engine::SceneObject* obj, LuaRef target) {
    return GetListener<DropEventListener>("DropEventListener.Get", obj, std::move(target));
}
DropEventListener* DropEventListener::Get(engine::Transform* t, LuaRef target) {
    return GetListener<DropEventListener>("DropEventListener.Get", t, std::move(target));
}

// Copies of the function and the receiver: the script may store others while it runs.
void DropEventListener::HandleDrop(PointerEventData& data) {
    CallListenerFunction(LuaRef(onDrop), LuaRef(mTarget), SharedEventData(data));
}
void DropEventListener::HandlePointerEnter(PointerEventData& data) {
    CallListenerFunction(LuaRef(onPointerEnter), LuaRef(mTarget), SharedEventData(data));
}
void DropEventListener::HandlePointerExit(PointerEventData& data) {
    CallListenerFunction(LuaRef(onPointerExit), LuaRef(mTarget), SharedEventData(data));
}

// Drops the script references, so that a destroyed listener does not keep the functions and the
// receiver table alive.
void DropEventListener::OnDestroy() {
    onPointerEnter = onPointerExit = onDrop = mTarget = nullptr;
}

}  // namespace jex
