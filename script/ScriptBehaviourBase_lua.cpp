#include "platform/lua/Binding.h"
#include "script/BindCustom.h"
#include "script/JexGameManager.h"
#include "script/ScriptBehaviourBase.h"

namespace jex {

using jexlua::LuaRef;

namespace {
std::string LuaClassName(const ScriptBehaviourBase& s) {
    return s.LuaClassName();
}
LuaRef GetLuaTable(const ScriptBehaviourBase& s) {
    return s.GetLuaTable();
}
LuaRef DoFile1(ScriptBehaviourBase& s, const std::string& fn) {
    return s.DoFile(fn, false);
}
LuaRef DoFile2(ScriptBehaviourBase& s, const std::string& fn, bool force) {
    return s.DoFile(fn, force);
}
void LuaInvoke(ScriptBehaviourBase& s, double delay, LuaRef func, LuaRef args) {
    s.LuaInvoke(delay, std::move(func), std::move(args));
}
void RunCoroutine(ScriptBehaviourBase& s, LuaRef ins, LuaRef func, LuaRef args) {
    s.RunCoroutine(std::move(ins), std::move(func), std::move(args));
}
void CancelCoroutine(ScriptBehaviourBase& s, LuaRef ins, LuaRef func, LuaRef args) {
    s.CancelCoroutine(ins, func, args);
}
std::string FormatException1(const std::string& message) {
    return ScriptBehaviourBase::FormatException(message, "");
}
std::string FormatException2(const std::string& message, const std::string& source) {
    return ScriptBehaviourBase::FormatException(message, source);
}
void ExecuteWhen(JexLuaCoroutine& c, LuaRef ins, LuaRef func, LuaRef param) {
    c.ExecuteWhen(std::move(ins), std::move(func), std::move(param));
}
}  // namespace

void RegisterScriptBehaviourBase(lua_State* L) {
    jexlua::Class<ScriptBehaviourBase, engine::Component>(L, "ScriptBehaviourBase")
        .Property<&LuaClassName>("LuaClassName")
        .Method<&GetLuaTable>("GetLuaTable")
        .Overloads<&DoFile1, &DoFile2>("DoFile")
        .Method<&LuaInvoke>("LuaInvoke")
        .Method<&RunCoroutine>("RunCoroutine")
        .Method<&CancelCoroutine>("CancelCoroutine")
        .StaticOverloads<&FormatException1, &FormatException2>("FormatException");
    using M = ScriptBehaviourMethod;
    jexlua::Enum<M>(L, "ScriptBehaviourMethod",
                    {{"on_start", M::on_start},
                     {"on_frame", M::on_frame},
                     {"on_physics_step", M::on_physics_step},
                     {"on_late_frame", M::on_late_frame},
                     {"on_enable", M::on_enable},
                     {"on_disable", M::on_disable},
                     {"on_destroy", M::on_destroy},
                     {"on_overlap_enter", M::on_overlap_enter},
                     {"on_overlap_enter_2d", M::on_overlap_enter_2d},
                     {"on_overlap_exit", M::on_overlap_exit},
                     {"on_overlap_exit_2d", M::on_overlap_exit_2d},
                     {"on_contact_enter", M::on_contact_enter},
                     {"on_contact_enter_2d", M::on_contact_enter_2d},
                     {"on_contact_stay", M::on_contact_stay},
                     {"on_contact_exit", M::on_contact_exit},
                     {"on_contact_exit_2d", M::on_contact_exit_2d},
                     {"on_click", M::on_click},
                     {"on_pointer_enter", M::on_pointer_enter},
                     {"on_pointer_down", M::on_pointer_down},
                     {"on_pointer_up", M::on_pointer_up},
                     {"on_pointer_exit", M::on_pointer_exit},
                     {"on_image_post_process", M::on_image_post_process}});
}

void RegisterScriptBehaviour(lua_State* L) {
    jexlua::Class<ScriptBehaviour, ScriptBehaviourBase>(L, "ScriptBehaviour");
}

void RegisterScriptCameraBehaviour(lua_State* L) {
    jexlua::Class<ScriptCameraBehaviour, ScriptBehaviourBase>(L, "ScriptCameraBehaviour");
}

void RegisterJexGameManager(lua_State* L) {
    jexlua::Class<JexGameManager, ScriptBehaviourBase>(L, "JexGameManager")
        .StaticProperty<&JexGameManager::Instance>("Instance")
        .Method<&JexGameManager::Init>("Init");
}

void RegisterJexLuaCoroutine(lua_State* L) {
    jexlua::Class<JexLuaCoroutine, engine::Component>(L, "JexLuaCoroutine")
        .Method<&ExecuteWhen>("ExecuteWhen");
}

}  // namespace jex
