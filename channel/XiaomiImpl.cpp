/*
 * Drives the Xiaomi channel through one Java object, which InitSDK makes and the other calls
 * address by method name. Their outcomes come back to XiaomiMessageCallback. While the object is
 * null, those calls do nothing.
 */
#include "channel/XiaomiImpl.h"

#include "channel/ChannelConventions.h"
#include "channel/JexSDKManager.h"
#include "channel/XiaomiMessageCallback.h"
#include "platform/java/JavaClass.h"

namespace jex {

void XiaomiImpl::InitSDK(engine::SceneObject* root) {
    AddCallbackOnce<XiaomiMessageCallback>(root);
    // Every start makes a new object: the channel starts over with it.
    gameSDK_ = MakeJavaObject([] { return jexjava::JavaClass(ChannelClassName(kJavaClass)).New(); });
    // Has to follow the assignment of gameSDK_: an earlier login would meet a null object or the
    // one from the previous start.
    if (JexSDKManager* bridge = JexSDKManager::Instance()) bridge->Login();
}

void XiaomiImpl::Login(LoginPlatform) {
    if (gameSDK_) gameSDK_.Call("login");
}

void XiaomiImpl::ExitSDK() {
    if (gameSDK_) gameSDK_.Call("exit");
}

void XiaomiImpl::Pay(const std::string& orderInfo, const std::string& recharge, const std::string&) {
    if (!gameSDK_) return;
    auto order = ParseJsonText(orderInfo);
    if (!order) return;
    auto goods = ParseJsonText(recharge);
    if (!goods) return;
    // With "order_id" "A1" and "rmb" "6", Java receives pay("A1", 6).
    std::string orderId = TextAt(RequireObject(*order, "the order record"), "order_id", "the order record");
    std::int32_t amount =
        ParseInt32(TextAt(RequireObject(*goods, "the goods record"), "rmb", "the goods record"),
                   "the goods record's \"rmb\"");
    gameSDK_.Call("pay", orderId, amount);
}

}  // namespace jex
