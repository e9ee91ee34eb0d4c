#pragma once
// The pay adapter for runs without a phone: every request does nothing. No build makes it.
#include "channel/PayImpl.h"

namespace jex {

class EditorPayImpl : public PayImpl {
  public:
    void InitSDK(const std::string&) override {}
    void PayiOS(const std::string&) override {}
    void PayAli(const std::string&) override {}
    void PayWeChat(const std::string&, const std::string&, const std::string&, const std::string&,
                   const std::string&, const std::string&, const std::string&) override {}
};

}  // namespace jex
