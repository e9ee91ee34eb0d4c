#pragma once
// The forms of a listener's Get that scripts call: by object or by transform, with or without a
// receiver (L::Get takes the receiver as a defaulted argument, which scripts cannot leave out).
#include <utility>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/lua/LuaRef.h"

namespace jex {

template <class L>
struct ListenerGet {
    static L* Object2(engine::SceneObject* o, jexlua::LuaRef target) { return L::Get(o, std::move(target)); }
    static L* Object1(engine::SceneObject* o) { return L::Get(o); }
    static L* Transform2(engine::Transform* t, jexlua::LuaRef target) { return L::Get(t, std::move(target)); }
    static L* Transform1(engine::Transform* t) { return L::Get(t); }
};

}  // namespace jex
