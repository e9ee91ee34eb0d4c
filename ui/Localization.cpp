#include "ui/Localization.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/StaticReset.h"
#include "ui/CompositeFormat.h"
#include "ui/LocalizationImporter.h"

namespace jex {

std::shared_ptr<Localization>& Localization::m_instance() {
    static std::shared_ptr<Localization> instance;
    static const bool reset = engine::RegisterStaticReset([] { instance = nullptr; });
    (void)reset;
    return instance;
}

std::shared_ptr<Localization> Localization::Instance() {
    auto& instance = m_instance();
    if (instance) return instance;
    auto made = std::make_shared<Localization>();
    try {
        if (auto data = engine::Resources::LoadData(kResourceName)) {
            made->m_selectedLanguage = data->value("m_selectedLanguage", 0);
            made->m_fallbackLanguage = data->value("m_fallbackLanguage", 0);
        } else {
            engine::Log::Warning(std::string("The packaged resource \"") + kResourceName +
                                 "\" is missing: the localisation keeps its default settings");
        }
    } catch (const nlohmann::json::exception& e) {
        engine::Log::Warning(std::string("The packaged resource \"") + kResourceName + "\" does not read: " +
                             e.what() + "; the localisation keeps its default settings");
        made = std::make_shared<Localization>();
    }
    instance = made;
    return instance;
}

void Localization::SetSelectedLanguage(std::int32_t language) {
    m_selectedLanguage = language;
    InvokeOnLocalize();
}

void Localization::AddOnLocalizeEvent(ILocalize& localize) {
    RemoveOnLocalizeEvent(localize);
    ILocalize* target = &localize;
    // A text that unregisters while the event runs (destroyed by another's update) is skipped.
    registered_[target] = Localize.Add([this, target] {
        if (registered_.count(target)) target->OnLocalize();
    });
    localize.OnLocalize();
}

void Localization::RemoveOnLocalizeEvent(ILocalize& localize) {
    auto it = registered_.find(&localize);
    if (it == registered_.end()) return;
    Localize.Remove(it->second);
    registered_.erase(it);
}

std::string Localization::Get(const std::string& key) {
    std::string text = LocalizationImporter::GetLanguages(key);
    if (!text.empty() && !LocalizationImporter::IsLineBreak(text)) return text;
    return CompositeFormat(KeyNotFound, {key});
}

std::string Localization::GetFormat(const std::string& key, const std::vector<std::string>& arguments) {
    if (arguments.empty() || key.empty()) return Get(key);
    return CompositeFormat(Get(key), arguments);
}

bool Localization::KeyExist(const std::string& key) {
    std::string text = LocalizationImporter::GetLanguages(key);
    return !text.empty() && !LocalizationImporter::IsLineBreak(text);
}

}  // namespace jex
