/*
 * Writes every localised value straight into the mesh, with no test for empty or earlier text;
 * only a missing element stops it, with a warning.
 */
#include "ui/LocalizedTextMesh.h"

namespace jex {

namespace {
void Fields(engine::ComponentType& t) {
    t.Reference("m_text", &LocalizedTextMesh::m_text);
}
}  // namespace

JEX_DEFINE_COMPONENT(LocalizedTextMesh, LocalizedTextBase, "LocalizedTextMesh", &Fields)

void LocalizedTextMesh::SetText(engine::TextMesh* element, const std::string& value) {
    if (!element) {
        WarnMissingText();
        return;
    }
    element->setText(value);
}

}  // namespace jex
