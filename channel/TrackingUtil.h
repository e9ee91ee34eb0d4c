#pragma once
// The scripts' reports to the attribution service: each operation passes its arguments on unchanged.
//
//   TrackingUtil::initTracking(appKey, "xiaomi");   // once, with the key the scripts hold
//   TrackingUtil::login("player-1");
#include <map>
#include <string>

namespace jex {

class TrackingUtil {
  public:
    using Dict = std::map<std::string, std::string>;

    // Starts the service with the application's context (the engine's current activity), appKey and
    // channelId. Without a context (no Java side) the failure is logged as for any channel object
    // and the service is not started.
    static void initTracking(const std::string& appKey, const std::string& channelId);
    static void register_(const std::string& account);
    static void login(const std::string& account);
    // The start of a payment, and a completed one.
    static void setryzfStart(const std::string& transactionId, const std::string& ryzfType,
                             const std::string& currencyType, float currencyAmount);
    static void setryzf(const std::string& transactionId, const std::string& ryzfType,
                        const std::string& currencyType, float currencyAmount);
    static void setEvent(const std::string& eventName, const Dict& dict);
    static void setProfile(const Dict& dict);
    static std::string getDeviceId();
    static void setPrintLog(bool print);
};

}  // namespace jex
