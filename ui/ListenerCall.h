#pragma once
// How the UI listeners call the script functions stored in their fields: the receiver first when
// one is set, the event system's data as the scripts hold it, and a failure raised to the caller
// (the event system logs it; a script that called the handler gets it as a Lua error).
#include <memory>

#include "platform/engine/EventData.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/lua/LuaCall.h"

namespace jex {

// The data as a shared object, so that what a script changes in it the event system sees too. The
// event system's pointer data is shared already; plain data made on the stack goes as a copy.
template <class D>
std::shared_ptr<D> SharedEventData(D& data) {
    if (auto shared = data.weak_from_this().lock()) return std::static_pointer_cast<D>(shared);
    return std::make_shared<D>(data);
}

// fn(target, args...) when target is set, else fn(args...); nothing when fn is null. A failed call
// throws jexlua::LuaException with the error and its traceback.
template <class... A>
void CallListenerFunction(const jexlua::LuaRef& fn, const jexlua::LuaRef& target, A&&... args) {
    if (jexlua::IsNull(fn)) return;
    jexlua::CallResult r = jexlua::IsNull(target) ? fn.TryCall(std::forward<A>(args)...)
                                                  : fn.TryCall(target, std::forward<A>(args)...);
    if (!r.ok() && r.status != jexlua::CallResult::Status::Closed)
        throw jexlua::LuaException(r.error.Describe());
}

// A receiver given by a script: a table or nothing; else throws jexlua::BadArgument.
void CheckListenerTarget(const char* function, const jexlua::LuaRef& target);
// The object for a Get: obj itself, or a transform's object; null or destroyed throws
// jexlua::BadArgument naming `function`.
engine::SceneObject* ListenerObject(const char* function, engine::SceneObject* obj);
engine::SceneObject* ListenerObject(const char* function, engine::Transform* t);

// The listener L of the object (added when it has none), its receiver set to target: the step
// every listener's Get shares.
template <class L, class O>
L* GetListener(const char* function, O* obj, jexlua::LuaRef target) {
    engine::SceneObject* o = ListenerObject(function, obj);
    CheckListenerTarget(function, target);
    L* l = o->GetComponent<L>();
    if (!l) l = o->AddComponent<L>();
    l->mTarget = std::move(target);
    return l;
}

}  // namespace jex
