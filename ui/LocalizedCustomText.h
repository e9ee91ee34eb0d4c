#pragma once
// A localised CustomText: a text that has never been set takes the key's first non-empty text
// (which marks it as set); after that, and for a text that code has set, nothing changes.
#include "ui/CustomText.h"
#include "ui/LocalizedTextComponent.h"

namespace jex {

class LocalizedCustomText : public LocalizedTextComponent<CustomText> {
    JEX_COMPONENT(LocalizedCustomText)
  protected:
    void SetText(CustomText* element, const std::string& value) override;
};

}  // namespace jex
