#include "channel/ChannelBindings.h"

#include "channel/AggregatorSDKCallbackMessage.h"
#include "channel/JexSDKManager.h"
#include "channel/KestovaSDKCallbackMessage.h"
#include "channel/PaySDKManager.h"
#include "channel/SharedSDKManager.h"
#include "channel/TianYiCallbackMessage.h"
#include "channel/UCCallbackMessage.h"
#include "channel/XiaomiMessageCallback.h"
#include "channel/YSDKCallbackMessage.h"

namespace jex {

jexlua::RegistrationList ChannelBindList() {
    // The role record is the channel plug-in's class as far as the scripts go; it is registered here,
    // with the bridge whose role reports take it.
    static const jexlua::RegistrationList list = {
        &RegisterJexSDKManager, &RegisterLoginPlatform, &RegisterChannelRoleInfo,
        // Direct pay, share and tracking.
        &RegisterPaySDKManager, &RegisterPayType, &RegisterSharedSDKManager, &RegisterSharePlatform,
        &RegisterTrackingUtil,
        // The channel plug-ins: the aggregator's order record.
        &RegisterChannelOrderInfo};
    return list;
}

engine::ComponentTypeList ChannelComponentTypes() {
    return {&JexSDKManager::StaticType, &XiaomiMessageCallback::StaticType,
            // Tencent's login flow: its callback component, reached by platform messages only.
            &YSDKCallbackMessage::StaticType,
            // Direct pay and share.
            &PaySDKManager::StaticType, &SharedSDKManager::StaticType,
            // The channel plug-ins' callback components.
            &AggregatorSDKCallbackMessage::StaticType, &TianYiCallbackMessage::StaticType,
            &KestovaSDKCallbackMessage::StaticType, &UCCallbackMessage::StaticType};
}

}  // namespace jex
