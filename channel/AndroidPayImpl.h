#pragma once
// The pay adapter of the phone: the app's Java class PayUtils (build::kPayClass), made once by its
// constructor, takes the Alipay and WeChat Pay requests and answers with platform messages. An App
// Store purchase has no Java side. Without the object (the class missing or failing to be made,
// which is logged once) every request does nothing.
#include "channel/PayImpl.h"
#include "platform/java/JavaObject.h"

namespace jex {

class AndroidPayImpl : public PayImpl {
  public:
    AndroidPayImpl();

    // Java "initSDK" (wxAppID).
    void InitSDK(const std::string& wxAppID) override;
    // Nothing: the purchase is the script's.
    void PayiOS(const std::string&) override {}
    // Java "payAli" (orderInfo), the text passed on unread.
    void PayAli(const std::string& orderInfo) override;
    // Java "payWeChat" with the seven texts in this order.
    void PayWeChat(const std::string& appid, const std::string& partnerid, const std::string& prepayid,
                   const std::string& noncestr, const std::string& timestamp, const std::string& packageValue,
                   const std::string& sign) override;

    const jexjava::JavaObject& paySDK() const { return paySDK_; }

  private:
    jexjava::JavaObject paySDK_;
};

}  // namespace jex
