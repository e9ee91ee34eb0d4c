#pragma once
// One row view of a CustomVerticalScroll (and its row prototype): it shows the row m_index, filled
// by the update callback that was registered on this view, and it is laid out at once during the
// first mDefaultUpdateCount hand-outs' measuring passes, so that a row takes the size its filled
// content needs.
//
// The registration belongs to the view: clones of a prototype do not copy it (the scripts register
// each view), and a destroyed view drops it.
#include <any>
#include <cstdint>
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {
class RectTransform;
}

namespace jex {

class CustomVerticalScrollItem : public engine::Component {
    JEX_COMPONENT(CustomVerticalScrollItem)
  public:
    // Fills the view for a row: called with the registered target (empty when none) and the row's
    // zero-based index.
    using UpdateCallback = std::function<void(const std::any& target, std::int32_t index)>;

    std::int32_t m_index = -1;
    std::any m_target;
    UpdateCallback m_updateCallback;
    std::int32_t mDefaultUpdateCount = 1;
    std::int32_t m_updateCount = 1;

    engine::RectTransform* rectTransform() const;

    void RegisterLua(std::any target, UpdateCallback fn);
    // Used from the next hand-out or Reset.
    void SetUpdateCount(std::int32_t num) { mDefaultUpdateCount = num; }
    void Reset();
    // The rectangle's height.
    float GetSize() const;
    void SetPosition(engine::Vector2 pos);
    // Fills the view when it shows another row than before; then, while measuring passes are left,
    // uses one, lays the view out at once and gives true.
    bool UpdateItem(std::int32_t index);

  protected:
    void OnDestroy() override;
};

}  // namespace jex
