/*
 * Defines the listener's component type; its handlers are inline in the header.
 */
#include "platform/sdk/AggregatorSDKListener.h"

namespace jexsdk {

JEX_DEFINE_COMPONENT(AggregatorSDKListener, engine::Component, "AggregatorSDKListener", nullptr)

}  // namespace jexsdk
