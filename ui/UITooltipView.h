#pragma once
// The base of tip views: what the tooltip service asks of the tip it made. Both operations do
// nothing here; a tip template carries a derived view.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Sprite.h"

namespace jex {

class UITooltipView : public engine::Component {
    JEX_COMPONENT(UITooltipView)
  public:
    // Show sprite (may be null) and text after wait seconds, or hide.
    virtual void ShowTooltip(bool /*show*/, float /*wait*/, engine::Sprite* /*sprite*/,
                             const std::string& /*text*/) {}
    virtual void Remove() {}
};

}  // namespace jex
