#pragma once
// The order record that the channel-aggregator plug-in's pay call takes.
#include <cstdint>
#include <string>

namespace jexsdk {

struct ChannelOrderInfo {
    std::string goodsID;
    std::string goodsName;
    std::string goodsDesc;
    std::string quantifier;
    std::string cpOrderID;
    std::string callbackUrl;
    std::string extrasParams;
    double price = 0;
    double amount = 0;
    std::int32_t count = 0;
};

}  // namespace jexsdk
