/*
 * Opens the shared Localization object and its static lookups to Lua. Members are bound directly,
 * except that KeyNotFound needs a getter and GetFormat an adapter that turns Lua's variable
 * arguments into strings.
 */
#include "platform/lua/Binding.h"
#include "ui/Localization.h"
#include "ui/ScriptValueText.h"
#include "ui/UIBindings.h"

namespace jex {

namespace {
std::string KeyNotFound() {
    return Localization::KeyNotFound;
}

// GetFormat(key, {a, b}) or GetFormat(key, a, b): the arguments as a list or one by one.
std::string GetFormat(const std::string& key, jexlua::VarArgs rest) {
    lua_State* L = rest.state();
    std::vector<std::string> args;
    // A single table is the list itself; a table among several arguments is converted like any
    // other value.
    if (rest.size() == 1 && rest.type(0) == LUA_TTABLE) {
        const lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, rest.index(0)));
        // Lua lists start at 1, and each value is popped again so the stack keeps its height
        // however long the list is.
        for (lua_Integer i = 1; i <= n; ++i) {
            lua_rawgeti(L, rest.index(0), i);
            args.push_back(ScriptValueText(L, -1));
            lua_pop(L, 1);
        }
    } else if (!(rest.size() == 1 && rest.type(0) == LUA_TNIL)) {
        // A lone nil means no arguments, but in (key, nil, 5) the nil keeps its place and 5 stays
        // second.
        for (int i = 0; i < rest.size(); ++i) args.push_back(ScriptValueText(L, rest.index(i)));
    }
    return Localization::GetFormat(key, args);
}
}  // namespace

void RegisterLocalization(lua_State* L) {
    jexlua::Class<Localization>(L, "Localization")
        .StaticProperty<&Localization::Instance>("Instance")
        .StaticProperty<&KeyNotFound>("KeyNotFound")
        .Static<&Localization::Get>("Get")
        .Static<&GetFormat>("GetFormat")
        .Static<&Localization::KeyExist>("KeyExist")
        .Property<&Localization::SelectedLanguage, &Localization::SetSelectedLanguage>("SelectedLanguage")
        .Field<&Localization::m_selectedLanguage>("m_selectedLanguage")
        .Field<&Localization::m_fallbackLanguage>("m_fallbackLanguage")
        .Method<&Localization::InvokeOnLocalize>("InvokeOnLocalize")
        .Event<&Localization::Localize>("Localize");
}

}  // namespace jex
