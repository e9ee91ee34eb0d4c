/*
 * Types onto a bare text element: Of finds the TypeTextComponent on the element's object or adds
 * one, and the other methods forward to it.
 */
#include "ui/TypeTextComponentUtility.h"

#include <stdexcept>

#include "platform/engine/SceneObject.h"

namespace jex {

TypeTextComponent& TypeTextComponentUtility::Of(engine::Text* label) {
    if (!label) throw std::invalid_argument("no text element to type on");
    engine::SceneObject* o = label->sceneObject();
    auto* typer = o->GetComponent<TypeTextComponent>();
    if (!typer) typer = o->AddComponent<TypeTextComponent>();
    return *typer;
}

void TypeTextComponentUtility::TypeText(engine::Text* label, const std::string& text, float speed,
                                        TypeTextComponent::OnComplete onComplete) {
    TypeTextComponent& typer = Of(label);
    typer.SetText(text, speed);
    typer.SetOnComplete(std::move(onComplete));
}

bool TypeTextComponentUtility::IsSkippable(engine::Text* label) {
    // Of runs here too, so even this query adds the component to an object without one, and throws
    // on a null label.
    return Of(label).IsSkippable();
}

void TypeTextComponentUtility::SkipTypeText(engine::Text* label) {
    Of(label).SkipTypeText();
}

}  // namespace jex
