#include "channel/AndroidPayImpl.h"

#include <jex/build_settings.h>

#include "channel/ChannelConventions.h"
#include "platform/java/JavaClass.h"

namespace jex {

AndroidPayImpl::AndroidPayImpl()
    : paySDK_(MakeJavaObject([] { return jexjava::JavaClass(build::kPayClass).New(); })) {}

void AndroidPayImpl::InitSDK(const std::string& wxAppID) {
    if (paySDK_) paySDK_.Call("initSDK", wxAppID);
}

void AndroidPayImpl::PayAli(const std::string& orderInfo) {
    if (paySDK_) paySDK_.Call("payAli", orderInfo);
}

void AndroidPayImpl::PayWeChat(const std::string& appid, const std::string& partnerid,
                               const std::string& prepayid, const std::string& noncestr,
                               const std::string& timestamp, const std::string& packageValue,
                               const std::string& sign) {
    if (paySDK_)
        paySDK_.Call("payWeChat", appid, partnerid, prepayid, noncestr, timestamp, packageValue, sign);
}

}  // namespace jex
