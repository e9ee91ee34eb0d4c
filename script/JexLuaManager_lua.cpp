#include "platform/lua/Binding.h"
#include "script/BindCustom.h"
#include "script/JexLuaManager.h"
#include "script/JexSingleton.h"

namespace jex {

using jexlua::LuaRef;

namespace {
bool IsReady(const JexLuaManager& m) {
    return m.isReady();
}
void Init(JexLuaManager& m, std::function<void(int)> tick) {
    m.Init(std::move(tick));
}
LuaRef DoFile(JexLuaManager& m, const std::string& fn) {
    return m.DoFile(fn);
}
LuaRef DoString(JexLuaManager& m, std::optional<std::string> s) {
    return s ? m.DoString(*s) : LuaRef();
}
LuaRef GetLuaFunction(JexLuaManager& m, const std::string& fn) {
    return m.GetLuaFunction(fn);
}
LuaRef UpdateFn(const JexLuaManager& m) {
    return m.updateFn();
}
void SetUpdateFn(JexLuaManager& m, LuaRef f) {
    m.setUpdateFn(std::move(f));
}
// The cached bytes of a module, or nil.
std::optional<std::vector<std::uint8_t>> Loader(const std::string& fn) {
    if (auto* b = JexLuaManager::Loader(fn)) return *b;
    return std::nullopt;
}

engine::SceneObject* SingletonObject() {
    return JexSingleton::SingletonObject();
}
bool GetIsDestroy() {
    return JexSingleton::IsDestroy();
}
void SetIsDestroy(bool v) {
    JexSingleton::SetIsDestroy(v);
}
}  // namespace

void RegisterJexLuaManager(lua_State* L) {
    jexlua::Class<JexLuaManager, engine::Component>(L, "JexLuaManager")
        .StaticProperty<&JexLuaManager::Instance>("Instance")
        .Property<&IsReady>("isReady")
        .Method<&Init>("Init")
        .Method<&DoFile>("DoFile")
        .Method<&DoString>("DoString")
        .Method<&GetLuaFunction>("GetLuaFunction")
        .Property<&UpdateFn, &SetUpdateFn>("updateFn")
        .Static<&Loader>("Loader");
}

void RegisterJexSingleton(lua_State* L) {
    jexlua::Class<JexSingleton, engine::Component>(L, "JexSingleton")
        .StaticProperty<&SingletonObject>("SingletonObject")
        .Static<&JexSingleton::GetLuaSingleton>("GetLuaSingleton")
        .StaticProperty<&GetIsDestroy, &SetIsDestroy>("IsDestroy");
}

}  // namespace jex
