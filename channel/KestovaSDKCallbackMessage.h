#pragma once
// The channel-aggregator plug-in's answers for the Kestova channel, on a root that a build for that
// channel carries (no adapter here adds it). As AggregatorCallbackBase, with the tag "kestova", except
// that the first login failure in the component's life starts the login again without a word; every
// later one is reported as every channel reports it.
#include "channel/AggregatorCallbackBase.h"

namespace jex {

class KestovaSDKCallbackMessage : public AggregatorCallbackBase {
    JEX_COMPONENT(KestovaSDKCallbackMessage)
  public:
    static constexpr const char* kPlatform = "kestova";

    void OnLoginFailed(const std::string& msg) override;

    // A login failure has been retried already; never cleared.
    bool hadLoginFailed = false;

  protected:
    const char* LoginTag() const override { return kPlatform; }
};

}  // namespace jex
