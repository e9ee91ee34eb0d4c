#pragma once
// A text that remembers whether code has set it, so that a localised text (LocalizedCustomText)
// leaves a text that code has given alone. What the object template authors is not a setting by
// code: templates and copies carry the text without marking it.
#include <string>

#include "platform/engine/Text.h"

namespace jex {

class CustomText : public engine::Text {
    JEX_COMPONENT(CustomText)
  public:
    // Sets the text, then marks it as set.
    void setText(std::string t) override;
    bool hasSetText() const { return mHasSetText; }

  private:
    friend void CustomTextFields(engine::ComponentType& t);
    // The text as templates and copies give it, unmarked.
    void setAuthoredText(std::string t) { Text::setText(std::move(t)); }
    bool mHasSetText = false;
};

}  // namespace jex
