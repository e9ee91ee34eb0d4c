/*
 * Chooses a content folder from a language number, which comes from the stored preference or,
 * without one, from the device.
 */
#include "startup/AbLanguageManager.h"

#include <array>

#include "platform/engine/Application.h"
#include "platform/engine/Prefs.h"

namespace jex {

namespace {
// By the engine's language numbers. Finnish keeps the folder "/fu/" that the content was published
// under, not its ISO code.
constexpr std::array<const char*, 42> kFolders = {
    "/af/", "/ar/", "/eu/", "/be/", "/bg/", "/ca/", "/zh/", "/cs/", "/da/",      "/nl/", "/en/",
    "/et/", "/fo/", "/fu/", "/fr/", "/de/", "/el/", "/he/", "/hu/", "/is/",      "/id/", "/it/",
    "/ja/", "/ko/", "/lv/", "/lt/", "/nn/", "/pl/", "/pt/", "/ro/", "/ru/",      "/sr/", "/sk/",
    "/sl/", "/es/", "/sv/", "/th/", "/tr/", "/uk/", "/vi/", "/zh/", "/zh_Hant/",
};
}  // namespace

std::int32_t AbLanguageManager::LocalLanguage() {
    // The key's presence is tested, not its value, because 0 is a valid language, with the folder
    // "/af/".
    if (!engine::Prefs::HasKey(LocalKey)) return engine::Application::systemLanguage();
    return engine::Prefs::GetInt(LocalKey);
}

void AbLanguageManager::SetLocalLanguage(std::int32_t language) {
    // The number is stored unchecked; GetLanguageDir handles one outside the table.
    engine::Prefs::SetInt(LocalKey, language);
}

std::string AbLanguageManager::GetLanguageDir(std::int32_t language) {
    // With 42 folders, 0 to 41 are valid; -1 and 42 both give "/zh/". Testing for negatives first
    // keeps the unsigned cast below in range.
    if (language < 0 || language >= static_cast<std::int32_t>(kFolders.size())) return DefaultLang;
    return kFolders[static_cast<std::size_t>(language)];
}

std::string AbLanguageManager::GetCurLanguageDir() {
    return GetLanguageDir(LocalLanguage());
}

}  // namespace jex
