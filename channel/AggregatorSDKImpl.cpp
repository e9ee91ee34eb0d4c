#include "channel/AggregatorSDKImpl.h"

#include <utility>

#include "channel/AggregatorSDKCallbackMessage.h"
#include "channel/ChannelConventions.h"
#include "platform/sdk/AggregatorSDK.h"

namespace jex {

using jexsdk::AggregatorSDK;

engine::Component* AggregatorSDKImpl::AddCallback(engine::SceneObject* root) {
    return AddCallbackOnce<AggregatorSDKCallbackMessage>(root);
}

void AggregatorSDKImpl::InitSDK(engine::SceneObject* root) {
    auto* listener = dynamic_cast<jexsdk::AggregatorSDKListener*>(AddCallback(root));
    if (listener) AggregatorSDK::SetListener(listener);
}

void AggregatorSDKImpl::Login(LoginPlatform) {
    AggregatorSDK::Login();
}

void AggregatorSDKImpl::Logout() {
    AggregatorSDK::Logout();
}

void AggregatorSDKImpl::ExitSDK() {
    if (AggregatorSDK::IsChannelHasExitDialog())
        AggregatorSDK::Exit();
    else
        ShowExitBox(isShowExit_);
}

std::optional<std::pair<ChannelOrderInfo, ChannelRoleInfo>> AggregatorSDKImpl::PayRecords(
    const std::string& orderInfo, const std::string& recharge, const std::string& roleInfo) {
    constexpr const char* kOrder = "the order record";
    constexpr const char* kGoods = "the goods record";
    constexpr const char* kRole = "the role record";
    auto orderText = ParseJsonText(orderInfo);
    if (!orderText) return std::nullopt;
    auto goodsText = ParseJsonText(recharge);
    if (!goodsText) return std::nullopt;
    auto roleText = ParseJsonText(roleInfo);
    if (!roleText) return std::nullopt;
    const auto& order = RequireObject(*orderText, kOrder);
    const auto& goods = RequireObject(*goodsText, kGoods);
    const auto& role = RequireObject(*roleText, kRole);

    ChannelOrderInfo o;
    o.goodsID = TextAt(goods, "ID", kGoods);
    o.goodsName = TextAt(goods, "name", kGoods);
    o.goodsDesc = TextAt(goods, "content", kGoods);
    o.quantifier = "个";
    o.cpOrderID = TextAt(order, "order_id", kOrder);
    o.callbackUrl = "";
    o.extrasParams = "extparma";
    std::string rmb = TextAt(goods, "rmb", kGoods);
    // The price is the whole amount: a fractional "rmb" fails here, before the float reading.
    o.price = ParseInt32(rmb, "the goods record's \"rmb\"");
    o.amount = static_cast<float>(o.price);
    o.count = 1;

    ChannelRoleInfo r;
    r.gameRoleBalance = "0";
    r.gameRoleID = TextAt(role, "roleID", kRole);
    r.gameRoleLevel = TextAt(role, "level", kRole);
    r.gameRoleName = TextAt(role, "name", kRole);
    r.partyName = TextAt(role, "party", kRole);
    r.serverID = TextAt(role, "server", kRole);
    r.serverName = TextAt(role, "serverName", kRole);
    r.vipLevel = TextAt(role, "viplevel", kRole);
    // The role texts carry no creation time; the plug-in gets a placeholder of its field's name.
    r.roleCreateTime = "roleCreateTime";
    return std::make_pair(std::move(o), std::move(r));
}

void AggregatorSDKImpl::Pay(const std::string& orderInfo, const std::string& recharge,
                            const std::string& roleInfo) {
    if (auto records = PayRecords(orderInfo, recharge, roleInfo))
        AggregatorSDK::Pay(records->first, records->second);
}

namespace {
const ChannelRoleInfo& OrEmpty(const ChannelRoleInfo* roleInfo) {
    static const ChannelRoleInfo empty;
    return roleInfo ? *roleInfo : empty;
}
}  // namespace

void AggregatorSDKImpl::RoleCreate(const ChannelRoleInfo* roleInfo) {
    AggregatorSDK::CreateRole(OrEmpty(roleInfo));
}

void AggregatorSDKImpl::RoleEnterGame(const ChannelRoleInfo* roleInfo) {
    AggregatorSDK::EnterGame(OrEmpty(roleInfo));
}

void AggregatorSDKImpl::RoleUpgrade(const ChannelRoleInfo* roleInfo) {
    AggregatorSDK::UpdateRole(OrEmpty(roleInfo));
}

}  // namespace jex
