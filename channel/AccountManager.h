#pragma once
// The UC channel's session check: asks the channel's production server whether a login session is
// valid and returns the channel account id. It blocks its caller for the whole exchange, so it runs
// on a worker thread; its two log lines are written by the main loop to the UC plug-in's log.
//
//   std::string accountId = AccountManager().getRequestAccount(UCConfig::gameId, sid);  // throws
#include <cstdint>
#include <string>

namespace jex {

class AccountManager {
  public:
    // POSTs {"id":<ms now>,"data":{"sid":sid},"game":{"gameId":gameId},"sign":md5("sid=" sid apiKey)}
    // to the second of UCConfig::accountVerifySessionUrls and returns the reply's data.accountId.
    // Throws on every failure (the server unreachable, an HTTP error, a reply that is no JSON or has no
    // string data.accountId); it returns nothing then. Any thread.
    std::string getRequestAccount(std::int32_t gameId, const std::string& sid);

    // The request body for sid at id (milliseconds): keys in the order id, data, game, sign.
    static std::string RequestBody(std::int64_t id, std::int32_t gameId, const std::string& sid);
};

}  // namespace jex
