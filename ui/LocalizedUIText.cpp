/*
 * Replaces an element's text only while it equals the stored placeholder m_cnText; that comparison
 * is the whole state.
 */
#include "ui/LocalizedUIText.h"

namespace jex {

namespace {
void Fields(engine::ComponentType& t) {
    t.Reference("m_text", &LocalizedUIText::m_text).Field("m_cnText", &LocalizedUIText::m_cnText);
}
}  // namespace

JEX_DEFINE_COMPONENT(LocalizedUIText, LocalizedTextBase, "LocalizedUIText", &Fields)

void LocalizedUIText::SetText(engine::Text* element, const std::string& value) {
    // An empty text leaves the placeholder in place and logs no warning.
    if (value.empty()) return;
    if (!element) {
        WarnMissingText();
        return;
    }
    if (element->text() == m_cnText) element->setText(value);
}

}  // namespace jex
