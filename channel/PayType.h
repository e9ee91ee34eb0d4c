#pragma once
// The direct payment services, as the scripts name them; the system itself does not read it.
#include <cstdint>

namespace jex {

enum class PayType : std::int32_t { AliPay = 0, WeChat = 1 };

}  // namespace jex
