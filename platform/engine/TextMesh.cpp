/*
 * Registers the text mesh component and exposes its private text as a field.
 */
#include "platform/engine/TextMesh.h"

namespace engine {

void TextMeshFields(ComponentType& t) {
    t.Field("text", &TextMesh::text_);
}

JEX_DEFINE_COMPONENT(TextMesh, Component, "Engine.TextMesh", &TextMeshFields)

}  // namespace engine
