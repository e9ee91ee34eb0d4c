/*
 * Forwards the scripts' tracking calls to the attribution service and keeps no state of its own.
 * Starting the service takes one step more, since the Android activity has to be fetched through
 * Java first.
 */
#include "channel/TrackingUtil.h"

#include "channel/ChannelConventions.h"
#include "platform/java/JavaClass.h"
#include "platform/sdk/Attribution.h"

namespace jex {

using jexsdk::Attribution;

void TrackingUtil::initTracking(const std::string& appKey, const std::string& channelId) {
    jexjava::JavaObject context;
    // The Java lookup runs inside RunJavaSteps, whose result tells whether it went through; on
    // false, context was not filled and must not reach Init.
    bool found = RunJavaSteps([&] {
        context = jexjava::JavaClass(jexjava::kPlayerClass).GetStatic<jexjava::JavaObject>("currentActivity");
    });
    if (found) Attribution::Init(context, appKey, channelId);
}

// The underscore is needed because register is a C++ keyword; Lua sees the plain name.
void TrackingUtil::register_(const std::string& account) {
    Attribution::SetRegister(account);
}

void TrackingUtil::login(const std::string& account) {
    Attribution::SetLogin(account);
}

// Takes the same four values as setryzf and differs only in the service call, so confusing the two
// still compiles.
void TrackingUtil::setryzfStart(const std::string& transactionId, const std::string& ryzfType,
                                const std::string& currencyType, float currencyAmount) {
    Attribution::SetPaymentStart(transactionId, ryzfType, currencyType, currencyAmount);
}

void TrackingUtil::setryzf(const std::string& transactionId, const std::string& ryzfType,
                           const std::string& currencyType, float currencyAmount) {
    Attribution::SetPayment(transactionId, ryzfType, currencyType, currencyAmount);
}

void TrackingUtil::setEvent(const std::string& eventName, const Dict& dict) {
    Attribution::SetEvent(eventName, dict);
}

void TrackingUtil::setProfile(const Dict& dict) {
    Attribution::SetProfile(dict);
}

std::string TrackingUtil::getDeviceId() {
    return Attribution::GetDeviceId();
}

void TrackingUtil::setPrintLog(bool print) {
    Attribution::SetPrintLog(print);
}

}  // namespace jex
