/*
 * Makes the language setting and its folder lookup available to Lua, all as members of the class
 * itself.
 */
#include "platform/lua/Binding.h"
#include "startup/AbLanguageManager.h"
#include "startup/StartupBindings.h"

namespace jex {

void RegisterAbLanguageManager(lua_State* L) {
    using A = AbLanguageManager;
    // LocalLanguage is bound with getter and setter, so assigning it in a script writes the stored
    // preference.
    jexlua::Class<A>(L, "AbLanguageManager")
        .Constant("LocalKey", std::string(A::LocalKey))
        .Constant("DefaultLang", std::string(A::DefaultLang))
        .StaticProperty<&A::LocalLanguage, &A::SetLocalLanguage>("LocalLanguage")
        .Static<&A::GetLanguageDir>("GetLanguageDir")
        .Static<&A::GetCurLanguageDir>("GetCurLanguageDir");
}

}  // namespace jex
