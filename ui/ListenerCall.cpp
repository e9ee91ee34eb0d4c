#include "ui/ListenerCall.h"

namespace jex {

void CheckListenerTarget(const char* function, const jexlua::LuaRef& target) {
    if (!jexlua::IsNull(target) && !target.isTable())
        throw jexlua::BadArgument(function, "target", "table or nil", target.TypeName());
}

engine::SceneObject* ListenerObject(const char* function, engine::SceneObject* obj) {
    if (!obj || !obj->alive()) throw jexlua::BadArgument(function, "obj", "Engine.SceneObject", "nil");
    return obj;
}

engine::SceneObject* ListenerObject(const char* function, engine::Transform* t) {
    if (!t || !t->alive()) throw jexlua::BadArgument(function, "obj", "Engine.Transform", "nil");
    return t->sceneObject();
}

}  // namespace jex
