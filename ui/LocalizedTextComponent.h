#pragma once
// A localised text by key beside a text element: registered with Localization while it lives, it
// re-reads its text on every change of language, of its key and of its parameters. Each kind
// (LocalizedUIText, LocalizedCustomText, LocalizedTextMesh) decides whether the element takes the
// text.
//
// LocalizedTextBase carries what does not depend on the element; LocalizedTextComponent<T> holds
// the element and gives it to the kind's SetText.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/Component.h"
#include "ui/ILocalize.h"

namespace jex {

// A parameter as it was added: a number or a text (other values arrive as their text).
using LocalizeParameter = std::variant<std::int32_t, float, std::string>;

class LocalizedTextBase : public engine::Component, public ILocalize {
    JEX_COMPONENT(LocalizedTextBase)
  public:
    std::string m_key;
    std::vector<LocalizeParameter> m_parameters;

    const std::string& Key() const { return m_key; }
    void SetKey(std::string key);
    const std::vector<LocalizeParameter>& Parameters() const { return m_parameters; }
    void AddParameter(LocalizeParameter value);
    // Empties the list without re-reading the text.
    void ClearParameters() { m_parameters.clear(); }

    // The key's text, formatted with the parameters when there are any, handed to the element.
    void OnLocalize() override;

  protected:
    virtual void ApplyText(const std::string& value) = 0;
    // "Missing text component for <object> (<type>)" in the engine's log.
    void WarnMissingText() const;

    void OnCreate() override;
    void OnDestroy() override;
};

template <class T>
class LocalizedTextComponent : public LocalizedTextBase {
  public:
    engine::Ref<T> m_text;

  protected:
    virtual void SetText(T* element, const std::string& value) = 0;
    void ApplyText(const std::string& value) final { SetText(m_text.get(), value); }
};

}  // namespace jex
