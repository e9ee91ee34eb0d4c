#pragma once
// A localised UI text: the text authored on the template (CNText) is a placeholder, replaced by
// the first non-empty text of the key; once replaced the element keeps that text through later
// changes of language, and a text that code changed is never touched.
#include <string>

#include "platform/engine/Text.h"
#include "ui/LocalizedTextComponent.h"

namespace jex {

class LocalizedUIText : public LocalizedTextComponent<engine::Text> {
    JEX_COMPONENT(LocalizedUIText)
  public:
    std::string m_cnText;
    const std::string& CNText() const { return m_cnText; }
    void SetCNText(std::string t) { m_cnText = std::move(t); }

  protected:
    void SetText(engine::Text* element, const std::string& value) override;
};

}  // namespace jex
