/*
 * Publishes the text lookup to Lua as a class with static functions only, so scripts register
 * their key-to-text function and query it without an instance.
 */
#include "platform/lua/Binding.h"
#include "ui/LocalizationImporter.h"
#include "ui/UIBindings.h"

namespace jex {

namespace {
// StaticProperty is given a getter function, so the constant is wrapped in one.
std::string EmptyList() {
    return LocalizationImporter::EmptyList;
}
}  // namespace

void RegisterLocalizationImporter(lua_State* L) {
    jexlua::Class<LocalizationImporter>(L, "LocalizationImporter")
        .Static<&LocalizationImporter::RegisterLuaFunction>("RegisterLuaFunction")
        .Static<&LocalizationImporter::OnDestroy>("OnDestroy")
        .Static<&LocalizationImporter::Refresh>("Refresh")
        .Static<&LocalizationImporter::PopulateLanguageStrings>("PopulateLanguageStrings")
        .Static<&LocalizationImporter::IsLineBreak>("IsLineBreak")
        .Static<&LocalizationImporter::GetLanguages>("GetLanguages")
        .StaticProperty<&EmptyList>("EmptyList");
}

}  // namespace jex
