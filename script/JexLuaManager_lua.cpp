#include "platform/lua/Binding.h"
#include "script/JexLuaManager.h"
#include "script/ScriptBindings.h"

namespace jex {

using jexlua::LuaRef;

namespace {
LuaRef DoString(JexLuaManager& m, std::optional<std::string> s) {
    return s ? m.DoString(*s) : LuaRef();
}
// The cached bytes of a module, or nil.
std::optional<std::vector<std::uint8_t>> Loader(const std::string& fn) {
    if (auto* b = JexLuaManager::Loader(fn)) return *b;
    return std::nullopt;
}
}  // namespace

void RegisterJexLuaManager(lua_State* L) {
    jexlua::Class<JexLuaManager, engine::Component>(L, "JexLuaManager")
        .StaticProperty<&JexLuaManager::Instance>("Instance")
        .Property<&JexLuaManager::isReady>("isReady")
        .Method<&JexLuaManager::Init>("Init")
        .Method<&JexLuaManager::DoFile>("DoFile")
        .Method<&DoString>("DoString")
        .Method<&JexLuaManager::GetLuaFunction>("GetLuaFunction")
        .Property<&JexLuaManager::updateFn, &JexLuaManager::setUpdateFn>("updateFn")
        .Static<&Loader>("Loader");
}

}  // namespace jex
