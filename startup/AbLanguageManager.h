#pragma once
// The player's language, kept in the stored preferences, and the name of its per-language folder.
// Bundle paths would take the folder only with GameUtil::isOpenLanguage, which this build leaves off.
#include <cstdint>
#include <string>

namespace jex {

class AbLanguageManager {
  public:
    static constexpr const char* LocalKey = "Language_Key";
    static constexpr const char* DefaultLang = "/zh/";

    // The stored language, read at every call; the device's own language while none is stored.
    static std::int32_t LocalLanguage();
    static void SetLocalLanguage(std::int32_t language);

    // "/en/" for English (10), "/zh_Hant/" for traditional Chinese (41), ...; DefaultLang for a
    // number outside the engine's languages.
    static std::string GetLanguageDir(std::int32_t language);
    static std::string GetCurLanguageDir();
};

}  // namespace jex
