#pragma once
// A marker that object templates carry beside a renderer; it has no behaviour of its own.
#include "platform/engine/Component.h"

namespace jex {

class RendererSortingExposed : public engine::Component {
    JEX_COMPONENT(RendererSortingExposed)
};

}  // namespace jex
