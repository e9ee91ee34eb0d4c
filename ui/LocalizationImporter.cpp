#include "ui/LocalizationImporter.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>

#include "platform/engine/StaticReset.h"
#include "platform/lua/LuaCall.h"
#include "script/Providers.h"
#include "ui/ScriptValueText.h"

namespace jex {

namespace {
// The platform's line separator (the phone's).
constexpr const char* kNewLine = "\n";

// A 32-bit decimal integer with surrounding white space and a leading sign allowed.
std::optional<std::int32_t> ParseKey(const std::string& key) {
    std::size_t b = 0, e = key.size();
    while (b < e && std::isspace(static_cast<unsigned char>(key[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(key[e - 1]))) --e;
    if (b < e && key[b] == '+') ++b;
    // "+-5" is no number; from_chars takes the minus itself.
    if (b < e && key[b] == '+') return std::nullopt;
    std::int32_t v = 0;
    auto [end, ec] = std::from_chars(key.data() + b, key.data() + e, v);
    if (ec != std::errc() || end != key.data() + e || b == e) return std::nullopt;
    return v;
}

// The text of the lookup's result.
std::string ValueText(const jexlua::LuaRef& v) {
    lua_State* L = v.state();
    v.Push(L);
    std::string s = ScriptValueText(L, -1);
    lua_pop(L, 1);
    return s;
}

// The game manager clears the lookup through the script host's provider; it is filled here, once
// the localised text is built, and again after every static reset.
const bool kFilled = providers::FillClearLocalizationLookup([] { LocalizationImporter::OnDestroy(); });
}  // namespace

LocalizationImporter::State& LocalizationImporter::S() {
    static State s;
    static const bool reset = engine::RegisterStaticReset([] { s = {}; });
    (void)reset;
    (void)kFilled;
    return s;
}

void LocalizationImporter::RegisterLuaFunction(jexlua::LuaRef target) {
    S().mTable = std::move(target);
}

void LocalizationImporter::OnDestroy() {
    S().mTable = nullptr;
}

void LocalizationImporter::Refresh() {
    S().languageStrings.clear();
    PopulateLanguageStrings();
}

void LocalizationImporter::PopulateLanguageStrings() {
    // Nothing fills the table: with or without a lookup function, the texts come only from it.
}

bool LocalizationImporter::IsLineBreak(const std::string& s) {
    if (s.size() == 1) return s[0] == '\r' || s[0] == '\n';
    return s.size() == 2 && s == kNewLine;
}

std::string LocalizationImporter::GetLanguages(const std::string& key) {
    if (key.empty()) return EmptyList;
    State& s = S();
    if (!s.mTable.isNull()) {
        std::optional<std::int32_t> number = ParseKey(key);
        if (!number) return EmptyList;
        // Keep the function while it runs: it may register another or clear itself.
        jexlua::LuaRef fn = s.mTable;
        jexlua::CallResult r = fn.TryCall(static_cast<lua_Integer>(*number));
        if (!r.ok() || r.value.isNull()) return EmptyList;
        return ValueText(r.value);
    }
    if (s.languageStrings.empty()) PopulateLanguageStrings();
    auto it = s.languageStrings.find(key);
    return it == s.languageStrings.end() ? EmptyList : it->second;
}

}  // namespace jex
