#pragma once
// Carried by every object the pool hands out: the key of the list it goes back to, and the layer it
// gets again when it leaves the pool.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace jex {

class PoolController : public engine::Component {
    JEX_COMPONENT(PoolController)
  public:
    std::int32_t key = 0;
    // 0 until the object has been parked once.
    std::int32_t layer = 0;
    // Raised when the pool hands the object out again, from its parked list, ready for use. A parked
    // object stays active, so leaving the pool runs no enable handler: what must start afresh on
    // reuse listens here.
    engine::Event<> handedOut;
};

}  // namespace jex
