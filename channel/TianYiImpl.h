#pragma once
// The TianYi channel through the channel-aggregator plug-in: AggregatorSDKImpl with the TianYi
// callback component, whose login success carries the tag "tianyi".
#include "channel/AggregatorSDKImpl.h"

namespace jex {

class TianYiImpl : public AggregatorSDKImpl {
  protected:
    engine::Component* AddCallback(engine::SceneObject* root) override;
};

}  // namespace jex
