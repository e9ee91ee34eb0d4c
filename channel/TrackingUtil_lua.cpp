/*
 * Publishes the tracking functions to Lua as statics, so scripts call them on the class without an
 * object. The Lua names equal the C++ ones except for "register", which drops the underscore that
 * C++ needs.
 */
#include "channel/ChannelBindings.h"
#include "channel/TrackingUtil.h"
#include "platform/lua/Binding.h"

namespace jex {

void RegisterTrackingUtil(lua_State* L) {
    jexlua::Class<TrackingUtil>(L, "TrackingUtil")
        .Static<&TrackingUtil::initTracking>("initTracking")
        .Static<&TrackingUtil::register_>("register")
        .Static<&TrackingUtil::login>("login")
        .Static<&TrackingUtil::setryzfStart>("setryzfStart")
        .Static<&TrackingUtil::setryzf>("setryzf")
        .Static<&TrackingUtil::setEvent>("setEvent")
        .Static<&TrackingUtil::setProfile>("setProfile")
        .Static<&TrackingUtil::getDeviceId>("getDeviceId")
        .Static<&TrackingUtil::setPrintLog>("setPrintLog");
}

}  // namespace jex
