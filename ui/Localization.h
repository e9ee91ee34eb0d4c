#pragma once
// The front end of the localised texts: a text by key (the key between square brackets when there
// is none), formatted texts, and the selected language, whose change makes every registered text
// re-read itself. Its settings come from the packaged data asset "Localization"
// ({"m_selectedLanguage": n, "m_fallbackLanguage": n}); the texts come from LocalizationImporter.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "ui/ILocalize.h"

namespace jex {

class Localization {
  public:
    static constexpr const char* kResourceName = "Localization";
    // The text of a key without one, {0} being the key.
    static constexpr const char* KeyNotFound = "[{0}]";

    // The asset, loaded on first use. Without the packaged asset (or with one that does not read)
    // the settings keep their defaults, with a warning, so that texts still show.
    static std::shared_ptr<Localization> Instance();
    // The asset when it has been loaded, without loading it.
    static std::shared_ptr<Localization> Loaded() { return m_instance(); }

    std::int32_t m_selectedLanguage = 0;
    // Kept on the asset; nothing reads it.
    std::int32_t m_fallbackLanguage = 0;
    // Raised on a change of language: the registered texts' OnLocalize.
    engine::Event<> Localize;

    std::int32_t SelectedLanguage() const { return m_selectedLanguage; }
    // Stores the number, then raises Localize.
    void SetSelectedLanguage(std::int32_t language);
    void InvokeOnLocalize() { Localize.Invoke(); }
    // Registers localize once (a second registration replaces the first) and applies its text at
    // once.
    void AddOnLocalizeEvent(ILocalize& localize);
    void RemoveOnLocalizeEvent(ILocalize& localize);

    static std::string Get(const std::string& key);
    // Get(key) formatted with the arguments; unformatted for no arguments or an empty key. A
    // malformed text throws FormatError.
    static std::string GetFormat(const std::string& key, const std::vector<std::string>& arguments);
    // Whether the key has a text that is neither empty nor a line break.
    static bool KeyExist(const std::string& key);

  private:
    static std::shared_ptr<Localization>& m_instance();
    // The event handler of each registered text.
    std::map<const ILocalize*, int> registered_;
};

}  // namespace jex
