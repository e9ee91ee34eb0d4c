#pragma once
// A pay adapter: how the pay manager reaches Alipay, WeChat Pay and the App Store. Results come back
// as platform messages to the pay manager, never as return values.
#include <string>

namespace jex {

class PayImpl {
  public:
    virtual ~PayImpl() = default;
    virtual void InitSDK(const std::string& wxAppID) = 0;
    virtual void PayiOS(const std::string& productid) = 0;
    virtual void PayAli(const std::string& orderInfo) = 0;
    virtual void PayWeChat(const std::string& appid, const std::string& partnerid,
                           const std::string& prepayid, const std::string& noncestr,
                           const std::string& timestamp, const std::string& packageValue,
                           const std::string& sign) = 0;
};

}  // namespace jex
