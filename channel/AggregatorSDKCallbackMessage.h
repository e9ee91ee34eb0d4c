#pragma once
// The channel-aggregator plug-in's answers for AggregatorSDKImpl (AggregatorCallbackBase says what
// each causes); its login success reaches the scripts with the tag "varnow".
#include "channel/AggregatorCallbackBase.h"

namespace jex {

class AggregatorSDKCallbackMessage : public AggregatorCallbackBase {
    JEX_COMPONENT(AggregatorSDKCallbackMessage)
  public:
    static constexpr const char* kPlatform = "varnow";

  protected:
    const char* LoginTag() const override { return kPlatform; }
};

}  // namespace jex
