#include "channel/AccountManager.h"

#include <nlohmann/json.hpp>

#include "channel/ChannelConventions.h"
#include "channel/UCConfig.h"
#include "foundation/Utils.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HttpClient.h"
#include "platform/sdk/UCGameSdk.h"

namespace jex {

namespace {

// The plug-in's log is written on the main loop.
void LogOnMainLoop(std::string line) {
    engine::Engine::Post([line = std::move(line)] { jexsdk::UCGameSdk::Log(line); });
}

}  // namespace

std::string AccountManager::RequestBody(std::int64_t id, std::int32_t gameId, const std::string& sid) {
    // ordered_json keeps the keys in the order they are set.
    nlohmann::ordered_json body;
    body["id"] = id;
    body["data"]["sid"] = sid;
    body["game"]["gameId"] = gameId;
    body["sign"] = Utils::MD5Encrypt("sid=" + sid + UCConfig::apiKey);
    return body.dump();
}

std::string AccountManager::getRequestAccount(std::int32_t gameId, const std::string& sid) {
    const std::string url = UCConfig::accountVerifySessionUrls()[1];
    std::string body = RequestBody(Utils::ConvertDateTimeInt(Utils::LocalNow()), gameId, sid);
    LogOnMainLoop("getRequestAccount > url=" + url);
    std::string reply = engine::HttpClient::Post(url, body, "application/json");
    LogOnMainLoop("getRequestAccount > " + reply);
    nlohmann::json v = nlohmann::json::parse(reply, nullptr, false);
    if (v.is_discarded()) throw ChannelError("the session check's reply is not JSON");
    auto data = v.is_object() ? v.find("data") : v.end();
    if (data == v.end() || !data->is_object())
        throw ChannelError("the session check's reply has no \"data\"");
    auto account = data->find("accountId");
    if (account == data->end()) throw ChannelError("the session check's reply has no \"accountId\"");
    if (!account->is_string()) throw ChannelError("the session check's \"accountId\" is not a string");
    return account->get<std::string>();
}

}  // namespace jex
