#pragma once
// The channel-aggregator plug-in's answers for the TianYi channel (TianYiImpl); AggregatorCallbackBase
// says what each causes. Its login success reaches the scripts with the tag "tianyi".
#include "channel/AggregatorCallbackBase.h"

namespace jex {

class TianYiCallbackMessage : public AggregatorCallbackBase {
    JEX_COMPONENT(TianYiCallbackMessage)
  public:
    static constexpr const char* kPlatform = "tianyi";

  protected:
    const char* LoginTag() const override { return kPlatform; }
};

}  // namespace jex
