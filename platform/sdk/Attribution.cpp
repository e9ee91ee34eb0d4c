/*
 * Keeps what the attribution service is told in one process-wide record behind R(). Registrations,
 * logins, payments and events append in call order, while Init, SetProfile and SetPrintLog
 * overwrite what was there. No setter checks that Init came first.
 */
#include "platform/sdk/Attribution.h"

#include "platform/engine/StaticReset.h"

namespace jexsdk {

namespace {

Attribution::Record& R() {
    static Attribution::Record r;
    static const bool registered = engine::RegisterStaticReset([] { r = {}; });
    (void)registered;
    return r;
}

}  // namespace

void Attribution::Init(const jexjava::JavaObject& context, const std::string& appKey,
                       const std::string& channelId) {
    R().context = context;
    R().appKey = appKey;
    R().channelId = channelId;
    // Two Inits leave 2 here, but only the second call's context, key and channel.
    ++R().initCount;
}

void Attribution::SetRegister(const std::string& account) {
    R().registrations.push_back(account);
}

void Attribution::SetLogin(const std::string& account) {
    R().logins.push_back(account);
}

void Attribution::SetPaymentStart(const std::string& transactionId, const std::string& paymentType,
                                  const std::string& currencyType, float currencyAmount) {
    // Starts and completions share one list and are not matched up: "t1" started and then
    // completed leaves two entries, the first with completed false, the second with true.
    R().payments.push_back({false, transactionId, paymentType, currencyType, currencyAmount});
}

void Attribution::SetPayment(const std::string& transactionId, const std::string& paymentType,
                             const std::string& currencyType, float currencyAmount) {
    R().payments.push_back({true, transactionId, paymentType, currencyType, currencyAmount});
}

void Attribution::SetEvent(const std::string& name, const Params& params) {
    R().events.push_back({name, params});
}

void Attribution::SetProfile(const Params& profile) {
    // Replaces the whole map: a profile with "a" followed by one with "b" leaves only "b".
    R().profile = profile;
}

std::string Attribution::GetDeviceId() {
    return "simulated-device-0001";
}

void Attribution::SetPrintLog(bool on) {
    R().printLog = on;
}

const Attribution::Record& Attribution::record() {
    return R();
}

}  // namespace jexsdk
