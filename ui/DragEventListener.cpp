/*
 * Passes an element's drag events on to script functions. Get finds or adds the listener and sets
 * its receiver; each handler then gives CallListenerFunction the function its field holds at that
 * moment, so a script may swap functions between events.
 */
#include "ui/DragEventListener.h"

#include "ui/ListenerCall.h"

namespace jex {

using engine::PointerEventData;
using jexlua::LuaRef;

JEX_DEFINE_COMPONENT(DragEventListener, engine::Component, "DragEventListener", nullptr)

DragEventListener* DragEventListener::Get(engine::SceneObject* obj, LuaRef target) {
    return GetListener<DragEventListener>("DragEventListener.Get", obj, std::move(target));
}
DragEventListener* DragEventListener::Get(engine::Transform* t, LuaRef target) {
    return GetListener<DragEventListener>("DragEventListener.Get", t, std::move(target));
}

// Copies of the function and the receiver: the script may store others while it runs.
void DragEventListener::HandleBeginDrag(PointerEventData& data) {
    CallListenerFunction(LuaRef(onBeginDrag), LuaRef(mTarget), SharedEventData(data));
}
void DragEventListener::HandleDrag(PointerEventData& data) {
    CallListenerFunction(LuaRef(onDrag), LuaRef(mTarget), SharedEventData(data));
}
void DragEventListener::HandleEndDrag(PointerEventData& data) {
    CallListenerFunction(LuaRef(onEndDrag), LuaRef(mTarget), SharedEventData(data));
}

// Drops the script references, so that a destroyed listener does not keep the functions and the
// receiver table alive.
void DragEventListener::OnDestroy() {
    onBeginDrag = onDrag = onEndDrag = mTarget = nullptr;
}

}  // namespace jex
