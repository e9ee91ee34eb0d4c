#pragma once
// The state a dialog closes with: what its caller's close callback is told.
#include <cstdint>

namespace jex {

enum class DialogState : std::int32_t { OK = 0, CANCEL = 1, CLOSE = 2 };

}  // namespace jex
