/*
 * Supplies the step in which this channel differs from AggregatorSDKImpl: which callback component
 * goes on the root.
 */
#include "channel/TianYiImpl.h"

#include "channel/ChannelConventions.h"
#include "channel/TianYiCallbackMessage.h"

namespace jex {

engine::Component* TianYiImpl::AddCallback(engine::SceneObject* root) {
    return AddCallbackOnce<TianYiCallbackMessage>(root);
}

}  // namespace jex
