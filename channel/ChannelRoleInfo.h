#pragma once
// The role record that the scripts fill for role reports: the channel plug-in's own class, which the
// plug-in adapters hand on as it is.
#include "platform/sdk/ChannelRoleInfo.h"

namespace jex {

using ChannelRoleInfo = jexsdk::ChannelRoleInfo;

}  // namespace jex
