#pragma once
// The attribution service as far as the system calls it: a stand-in that records what it is told, so
// that the scripts' reports can be checked and the player can show them. No report leaves the process.
//
//   jexsdk::Attribution::Init(context, appKey, "xiaomi");
//   jexsdk::Attribution::SetLogin("player-1");
//   jexsdk::Attribution::SetEvent("tutorial_done", {{"step", "7"}});
//   const auto& r = jexsdk::Attribution::record();  // what it was told
#include <map>
#include <string>
#include <vector>

#include "platform/java/JavaObject.h"

namespace jexsdk {

class Attribution {
  public:
    using Params = std::map<std::string, std::string>;

    // A payment as reported: its start or its completion.
    struct Payment {
        bool completed = false;
        std::string transactionId, paymentType, currencyType;
        float currencyAmount = 0;
        friend bool operator==(const Payment&, const Payment&) = default;
    };
    struct Event {
        std::string name;
        Params params;
        friend bool operator==(const Event&, const Event&) = default;
    };
    struct Record {
        int initCount = 0;
        jexjava::JavaObject context;  // the application's context as of the last Init
        std::string appKey, channelId;
        std::vector<std::string> registrations, logins;
        std::vector<Payment> payments;
        std::vector<Event> events;
        Params profile;  // the last one set
        bool printLog = false;
    };

    // Starts the service for the application known to it by appKey, installed through channelId.
    static void Init(const jexjava::JavaObject& context, const std::string& appKey,
                     const std::string& channelId);
    static void SetRegister(const std::string& account);
    static void SetLogin(const std::string& account);
    static void SetPaymentStart(const std::string& transactionId, const std::string& paymentType,
                                const std::string& currencyType, float currencyAmount);
    static void SetPayment(const std::string& transactionId, const std::string& paymentType,
                           const std::string& currencyType, float currencyAmount);
    static void SetEvent(const std::string& name, const Params& params);
    static void SetProfile(const Params& profile);
    // The service's identifier of this device: the same for the process.
    static std::string GetDeviceId();
    // The service's own debug logging.
    static void SetPrintLog(bool on);

    // What the service was told since the process started (or the last static reset).
    static const Record& record();
};

}  // namespace jexsdk
