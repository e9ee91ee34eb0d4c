#pragma once
// Typing through a text element alone: each call works on the TypeTextComponent of the element's
// object, which it adds when missing.
//
//   TypeTextComponentUtility::TypeText(label, "Welcome back.", 0.08f, [] { next->SetActive(true); });
#include <string>

#include "platform/engine/Text.h"
#include "ui/TypeTextComponent.h"

namespace jex {

class TypeTextComponentUtility {
  public:
    static constexpr float kDefaultSpeed = 0.05f;

    // SetText, then SetOnComplete: a text that ends inside SetText calls the callback stored before.
    static void TypeText(engine::Text* label, const std::string& text, float speed = kDefaultSpeed,
                         TypeTextComponent::OnComplete onComplete = {});
    static bool IsSkippable(engine::Text* label);
    static void SkipTypeText(engine::Text* label);

  private:
    static TypeTextComponent& Of(engine::Text* label);
};

}  // namespace jex
