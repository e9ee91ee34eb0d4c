#include "platform/lua/Binding.h"
#include "script/JexSingleton.h"
#include "script/ScriptBindings.h"

namespace jex {

void RegisterJexSingleton(lua_State* L) {
    jexlua::Class<JexSingleton, engine::Component>(L, "JexSingleton")
        .StaticProperty<&JexSingleton::SingletonObject>("SingletonObject")
        .Static<&JexSingleton::GetLuaSingleton>("GetLuaSingleton")
        .StaticProperty<&JexSingleton::IsDestroy, &JexSingleton::SetIsDestroy>("IsDestroy");
}

}  // namespace jex
