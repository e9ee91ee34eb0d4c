/*
 * Registers the component under its name; its behaviour is inherited from AggregatorCallbackBase.
 */
#include "channel/TianYiCallbackMessage.h"

namespace jex {

JEX_DEFINE_COMPONENT(TianYiCallbackMessage, AggregatorCallbackBase, "TianYiCallbackMessage", nullptr)

}  // namespace jex
