#pragma once
// Types a text onto a UI text element one character at a time, keeping the rich-text markup of the
// part shown valid: tags are added whole, and the tag last opened is closed at the end of the part
// shown. Speed markers ("[speed=0.2]") change the delay between characters from there on and are
// never shown. The delays run on the game's scaled time.
//
//   auto* typer = label->sceneObject()->AddComponent<TypeTextComponent>();
//   typer->SetText("Hello, [speed=0.2]<b>traveller</b>", 0.05f);
//   typer->SetOnComplete([] { ShowNextButton(); });
//   ...
//   if (typer->IsSkippable()) typer->SkipTypeText();  // the whole text at once, and the callback
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Text.h"

namespace jex {

class TypeTextComponent : public engine::Component {
    JEX_COMPONENT(TypeTextComponent)
  public:
    using OnComplete = std::function<void()>;

    // Seconds between characters when no speed is given; each SetText with a positive speed sets it.
    float _defaultSpeed = 0.05f;
    // The element written to; when none, the text element of this object, taken at the first SetText.
    engine::Ref<engine::Text> label;

    std::string _currentText;
    std::string _finalText;
    engine::RoutineHandle _typeTextCoroutine;
    OnComplete _onCompleteCallback;

    // Starts typing text, cutting a running typing off without its callback. On an object that is
    // not active in the hierarchy the whole text shows at once and no callback follows.
    void SetText(const std::string& text, float speed);
    // Stops the typing, shows the whole text and calls the callback.
    void SkipTypeText();
    bool IsSkippable() const { return static_cast<bool>(_typeTextCoroutine); }
    void SetOnComplete(OnComplete onComplete) { _onCompleteCallback = std::move(onComplete); }

    // The markup that typing adds whole.
    static constexpr std::string_view _openTagNames[] = {"b", "i"};
    static constexpr std::string_view _closeTagNames[] = {"b", "i", "size", "color"};
    // A speed marker's delay when its number does not parse.
    static constexpr float kFallbackSpeed = 0.05f;

  private:
    engine::Routine TypeText(std::string text);
    engine::Text& Label() const;
    // The text typed so far, with the open tag closed.
    void Show(std::string_view openTag);
    void Complete();
};

}  // namespace jex
