#include "channel/KestovaSDKCallbackMessage.h"

#include "channel/JexSDKManager.h"

namespace jex {

JEX_DEFINE_COMPONENT(KestovaSDKCallbackMessage, AggregatorCallbackBase, "KestovaSDKCallbackMessage", nullptr)

void KestovaSDKCallbackMessage::OnLoginFailed(const std::string& msg) {
    if (hadLoginFailed) {
        AggregatorCallbackBase::OnLoginFailed(msg);
        return;
    }
    hadLoginFailed = true;
    if (JexSDKManager* bridge = JexSDKManager::Instance()) bridge->Login();
}

}  // namespace jex
