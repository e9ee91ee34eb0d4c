#pragma once
// A localised 3D text mesh: it always shows the key's text, the empty one included, and follows
// every change of language.
#include "platform/engine/TextMesh.h"
#include "ui/LocalizedTextComponent.h"

namespace jex {

class LocalizedTextMesh : public LocalizedTextComponent<engine::TextMesh> {
    JEX_COMPONENT(LocalizedTextMesh)
  protected:
    void SetText(engine::TextMesh* element, const std::string& value) override;
};

}  // namespace jex
