/*
 * Keeps the authored and the code-set path of a text apart: only setText raises mHasSetText.
 */
#include "ui/CustomText.h"

namespace jex {

void CustomTextFields(engine::ComponentType& t) {
    t.Property<&CustomText::text, &CustomText::setAuthoredText>("text");
}

JEX_DEFINE_COMPONENT(CustomText, engine::Text, "CustomText", &CustomTextFields)

void CustomText::setText(std::string t) {
    Text::setText(std::move(t));
    mHasSetText = true;
}

}  // namespace jex
