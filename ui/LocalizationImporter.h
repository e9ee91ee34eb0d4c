#pragma once
// The one source of the game's texts: a lookup function that the scripts register, turning a key
// (a decimal number written as a string) into the text of the current language. The system keeps
// no table of its own; the fallback table stays empty unless something fills it.
#include <map>
#include <string>

#include "platform/lua/LuaRef.h"

namespace jex {

class LocalizationImporter {
  public:
    // The text given when there is none.
    static constexpr const char* EmptyList = "";

    // target(key) -> text, the key as a number.
    static void RegisterLuaFunction(jexlua::LuaRef target);
    // Drops the lookup function (the game manager does so when it goes).
    static void OnDestroy();
    static bool hasLookup() { return !S().mTable.isNull(); }

    static void Refresh();
    // Has nothing to fill the table from: the texts come only through the lookup function.
    static void PopulateLanguageStrings();
    static std::map<std::string, std::string>& languageStrings() { return S().languageStrings; }

    // A carriage return or a line feed alone, or the platform's two-character line separator
    // (the phone's is a single line feed, so that test never matches there).
    static bool IsLineBreak(const std::string& s);
    // The raw text of a key: the lookup function's result as text, or the empty string for an
    // empty key, a key that is no 32-bit number, a failing function or a nil result.
    static std::string GetLanguages(const std::string& key);

  private:
    struct State {
        jexlua::LuaRef mTable;
        std::map<std::string, std::string> languageStrings;
    };
    static State& S();
};

}  // namespace jex
