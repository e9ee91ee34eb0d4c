#pragma once
// A 3D text mesh: text shown in the world beside a mesh renderer. Only its text is kept; nothing is
// laid out or drawn.
#include <string>

#include "platform/engine/Component.h"

namespace engine {

class TextMesh : public Component {
    JEX_COMPONENT(TextMesh)
  public:
    const std::string& text() const { return text_; }
    void setText(std::string t) { text_ = std::move(t); }

  private:
    friend void TextMeshFields(ComponentType& t);
    std::string text_;
};

}  // namespace engine
