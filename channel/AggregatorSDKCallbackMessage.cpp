#include "channel/AggregatorSDKCallbackMessage.h"

namespace jex {

JEX_DEFINE_COMPONENT(AggregatorSDKCallbackMessage, AggregatorCallbackBase, "AggregatorSDKCallbackMessage",
                     nullptr)

}  // namespace jex
