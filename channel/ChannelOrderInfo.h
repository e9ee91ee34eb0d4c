#pragma once
// The order record that the aggregator adapters hand to the channel-aggregator plug-in's pay call:
// the plug-in's own class.
#include "platform/sdk/ChannelOrderInfo.h"

namespace jex {

using ChannelOrderInfo = jexsdk::ChannelOrderInfo;

}  // namespace jex
