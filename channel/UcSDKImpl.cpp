/*
 * Drives the UC plug-in by packing settings and orders into SDKParams and calling UCGameSdk's
 * static functions. Outcomes arrive as messages at UCCallbackMessage, so InitSDK has to run before
 * the other calls.
 */
#include "channel/UcSDKImpl.h"

#include "channel/ChannelConventions.h"
#include "channel/UCCallbackMessage.h"
#include "channel/UCConfig.h"
#include "platform/sdk/UCGameSdk.h"

namespace jex {

using jexsdk::SDKParams;
using jexsdk::UCGameSdk;

void UcSDKImpl::InitSDK(engine::SceneObject* root) {
    // Comes before InitSdk, so that the answer to the start finds its receiver on the root.
    AddCallbackOnce<UCCallbackMessage>(root);
    jexsdk::UCGameParamInfo game;
    game.gameId = UCConfig::gameId;
    game.enablePayHistory = UCConfig::enablePayHistory;
    game.enableUserChange = UCConfig::enableUserChange;
    game.orientation = jexsdk::UCOrientation::PORTRAIT;
    SDKParams params;
    params.Put("gameParams", game);
    UCGameSdk::InitSdk(params);
}

void UcSDKImpl::Login(LoginPlatform) {
    UCGameSdk::Login();
}

void UcSDKImpl::Logout() {
    UCGameSdk::Logout();
}

void UcSDKImpl::ExitSDK() {
    UCGameSdk::Exit();
}

void UcSDKImpl::Pay(const std::string& orderInfo, const std::string&, const std::string&) {
    constexpr const char* kOrder = "the order record";
    auto text = ParseJsonText(orderInfo);
    if (!text) return;
    const auto& order = RequireObject(*text, kOrder);
    SDKParams params;
    // The values go over as text: an amount of "6.00" stays "6.00". Turning it into a number could
    // break the match with the server's "sign".
    for (const char* key : {"accountId", "cpOrderId", "amount", "notifyUrl", "signType", "sign"})
        params.Put(key, TextAt(order, key, kOrder));
    UCGameSdk::Pay(params);
}

}  // namespace jex
