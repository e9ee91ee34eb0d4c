/*
 * Exposes the script components to Lua: the base class with its loading, delayed-call and
 * formatting functions, then the two subclasses, which add no members of their own. Small wrapper
 * functions stand in where Lua may leave out an argument.
 */
#include <optional>

#include "platform/lua/Binding.h"
#include "script/ScriptBehaviourBase.h"
#include "script/ScriptBindings.h"

namespace jex {

using jexlua::LuaRef;

namespace {
// A default argument is not part of a function pointer's type, so the one-argument form needs its
// own function to be listed as an overload.
LuaRef DoFile1(ScriptBehaviourBase& s, const std::string& fn) {
    return s.DoFile(fn, false);
}
LuaRef DoFile2(ScriptBehaviourBase& s, const std::string& fn, bool force) {
    return s.DoFile(fn, force);
}
std::string FormatException1(const std::string& message) {
    return ScriptBehaviourBase::FormatException(message, "");
}
// A nil source is "<no source>", as an empty one is.
std::string FormatException2(const std::string& message, const std::optional<std::string>& source) {
    return ScriptBehaviourBase::FormatException(message, source.value_or(""));
}
}  // namespace

void RegisterScriptBehaviourBase(lua_State* L) {
    jexlua::Class<ScriptBehaviourBase, engine::Component>(L, "ScriptBehaviourBase")
        .Property<&ScriptBehaviourBase::LuaClassName>("LuaClassName")
        .Method<&ScriptBehaviourBase::GetLuaTable>("GetLuaTable")
        .Overloads<&DoFile1, &DoFile2>("DoFile")
        .Method<&ScriptBehaviourBase::LuaInvoke>("LuaInvoke")
        .Method<&ScriptBehaviourBase::RunCoroutine>("RunCoroutine")
        .Method<&ScriptBehaviourBase::CancelCoroutine>("CancelCoroutine")
        .StaticOverloads<&FormatException1, &FormatException2>("FormatException");
    // Built from the same name list as the C++ enumeration, so a new event in the macro list
    // appears in both, in the same position.
    jexlua::SequentialEnum(L, "ScriptBehaviourMethod", kScriptBehaviourMethodNames);
}

void RegisterScriptBehaviour(lua_State* L) {
    jexlua::Class<ScriptBehaviour, ScriptBehaviourBase>(L, "ScriptBehaviour");
}

void RegisterScriptCameraBehaviour(lua_State* L) {
    jexlua::Class<ScriptCameraBehaviour, ScriptBehaviourBase>(L, "ScriptCameraBehaviour");
}

}  // namespace jex
