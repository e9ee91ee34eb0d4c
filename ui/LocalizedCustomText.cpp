/*
 * Passes a key's text on only while the element's hasSetText is false, so the element itself holds
 * that state.
 */
#include "ui/LocalizedCustomText.h"

namespace jex {

namespace {
void Fields(engine::ComponentType& t) {
    t.Reference("m_text", &LocalizedCustomText::m_text);
}
}  // namespace

JEX_DEFINE_COMPONENT(LocalizedCustomText, LocalizedTextBase, "LocalizedCustomText", &Fields)

void LocalizedCustomText::SetText(CustomText* element, const std::string& value) {
    // Tested before the element, so an empty text never causes the warning.
    if (value.empty()) return;
    if (!element) {
        WarnMissingText();
        return;
    }
    if (!element->hasSetText()) element->setText(value);
}

}  // namespace jex
