// The channel plug-in adapters against the plug-ins' stand-ins: the aggregator's pay records, exit,
// role reports and listener answers (for the aggregator, TianYi and Kestova components), the UC
// plug-in's init parameters, pay dictionary and platform messages, and the UC session check against a
// loopback server.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "channel/AccountManager.h"
#include "channel/AggregatorSDKCallbackMessage.h"
#include "channel/AggregatorSDKImpl.h"
#include "channel/KestovaSDKCallbackMessage.h"
#include "channel/TianYiCallbackMessage.h"
#include "channel/TianYiImpl.h"
#include "channel/UCCallbackMessage.h"
#include "channel/UCConfig.h"
#include "channel/UcSDKImpl.h"
#include "foundation/Utils.h"
#include "platform/engine/Application.h"
#include "platform/engine/HttpClient.h"
#include "platform/engine/StaticReset.h"
#include "platform/sdk/AggregatorSDK.h"
#include "platform/sdk/UCGameSdk.h"
#include "script/JexSingleton.h"
#include "tests/channel/ChannelFixture.h"
#include "tests/support/HttpServer.h"

using namespace jex;
using jexsdk::AggregatorSDK;
using jexsdk::UCGameSdk;
using Texts = std::vector<std::string>;

namespace {

const char* kOrder = R"({"order_id":"ord-9001","accountId":"acc-1","cpOrderId":"cp-77","amount":"6.00",
    "notifyUrl":"https://pay.example.com/uc","signType":"MD5","sign":"0f3c"})";
const char* kGoods = R"({"ID":101,"name":"60 gems","content":"a pouch of gems","rmb":"6"})";
const char* kRole = R"({"roleID":"r-42","level":17,"name":"Aria","party":"Wolves","server":"3",
    "serverName":"Dawn","viplevel":"2"})";

class Plugin : public jextest::ChannelTest {
  protected:
    void SetUp() override {
        ChannelTest::SetUp();
        StartGame();
        root = JexSingleton::SingletonObject();
        JexSDKManager::Instance();
        TakeEvents();
    }
    static jexsdk::AggregatorSDKListener* Listener() { return AggregatorSDK::listener(); }
    static Texts TakeCalls() {
        Texts calls = AggregatorSDK::record().calls;
        AggregatorSDK::record().calls.clear();
        return calls;
    }
    static Texts UCCalls() {
        Texts names;
        for (const auto& c : UCGameSdk::record().calls) names.push_back(c.name);
        return names;
    }
    engine::SceneObject* root = nullptr;
};

}  // namespace

TEST_F(Plugin, AggregatorPayBuildsTheOrderAndTheRole) {
    AggregatorSDKImpl sdk;
    sdk.InitSDK(root);
    for (const char* goods : {kGoods, R"({"ID":101,"name":"60 gems","content":"a pouch of gems","rmb":6})"}) {
        sdk.Pay(kOrder, goods, kRole);
        ASSERT_EQ(AggregatorSDK::record().orders.size(), 1u) << goods;
        const auto o = AggregatorSDK::record().orders.back();
        const auto r = AggregatorSDK::record().roles.back();
        AggregatorSDK::record().orders.clear();
        AggregatorSDK::record().roles.clear();
        EXPECT_EQ(o.goodsID, "101");
        EXPECT_EQ(o.goodsName, "60 gems");
        EXPECT_EQ(o.goodsDesc, "a pouch of gems");
        EXPECT_EQ(o.quantifier, "个");
        EXPECT_EQ(o.cpOrderID, "ord-9001");
        EXPECT_EQ(o.callbackUrl, "");
        EXPECT_EQ(o.extrasParams, "extparma");
        EXPECT_EQ(o.price, 6.0);
        EXPECT_EQ(o.amount, 6.0);
        EXPECT_EQ(o.count, 1);
        EXPECT_EQ(r.gameRoleBalance, "0");
        EXPECT_EQ(r.gameRoleID, "r-42");
        EXPECT_EQ(r.gameRoleLevel, "17");  // a value's text form
        EXPECT_EQ(r.gameRoleName, "Aria");
        EXPECT_EQ(r.partyName, "Wolves");
        EXPECT_EQ(r.serverID, "3");
        EXPECT_EQ(r.serverName, "Dawn");
        EXPECT_EQ(r.vipLevel, "2");
        EXPECT_EQ(r.roleCreateTime, "roleCreateTime");
        EXPECT_EQ(r.gameRoleGender, "");
        EXPECT_FALSE(r.friendlist.has_value());
    }
    EXPECT_EQ(TakeCalls(), (Texts{"setListener", "pay", "pay"}));

    // Absent texts send nothing quietly; wrong ones fail before anything is sent.
    struct Case {
        std::string order, goods, role;
        bool fails;
    };
    const std::vector<Case> cases = {
        {kOrder, kGoods, "not json", false},
        {"null", kGoods, kRole, false},
        {kOrder, "", kRole, false},
        {kOrder, kGoods, "[1,2]", true},
        {"\"text\"", kGoods, kRole, true},
        {kOrder, R"({"ID":1,"name":"n","content":"c","rmb":"6.5"})", kRole, true},
        {kOrder, R"({"ID":1,"name":"n","rmb":"6"})", kRole, true},
        {R"({"id":"x"})", kGoods, kRole, true},
        {kOrder, kGoods, R"({"roleID":"r","level":1})", true},
    };
    for (const Case& c : cases) {
        if (c.fails)
            EXPECT_THROW(sdk.Pay(c.order, c.goods, c.role), ChannelError) << c.order << c.goods << c.role;
        else
            EXPECT_NO_THROW(sdk.Pay(c.order, c.goods, c.role));
    }
    EXPECT_EQ(TakeCalls(), Texts{});
}

TEST_F(Plugin, AggregatorRequestsReachThePlugin) {
    AggregatorSDKImpl sdk;
    sdk.InitSDK(root);
    sdk.InitSDK(root);
    EXPECT_EQ(root->GetComponents<AggregatorSDKCallbackMessage>().size(), 1u);
    EXPECT_EQ(Listener(), root->GetComponent<AggregatorSDKCallbackMessage>());
    ChannelRoleInfo role;
    role.gameRoleName = "Aria";
    role.friendlist = "f1,f2";
    sdk.Login(LoginPlatform::QQ);
    sdk.Logout();
    sdk.RoleCreate(&role);
    sdk.RoleEnterGame(&role);
    sdk.RoleUpgrade(&role);
    EXPECT_EQ(sdk.GetPayOrderArgs(), "");
    EXPECT_EQ(TakeCalls(), (Texts{"setListener", "setListener", "login", "logout", "createRole", "enterGame",
                                  "updateRole"}));
    for (const auto& r : AggregatorSDK::record().roles) {
        EXPECT_EQ(r.gameRoleName, "Aria");
        EXPECT_EQ(r.friendlist, "f1,f2");
    }

    // TianYi is the same adapter with its own component.
    TianYiImpl tianyi;
    tianyi.InitSDK(root);
    EXPECT_EQ(Listener(), root->GetComponent<TianYiCallbackMessage>());
}

TEST_F(Plugin, AggregatorExitUsesTheChannelsDialogOrTheExitBox) {
    AggregatorSDKImpl sdk;
    sdk.InitSDK(root);
    TakeCalls();
    sdk.ExitSDK();
    EXPECT_TRUE(sdk.isShowExit());
    EXPECT_TRUE(UI::Dialog::isShow());
    sdk.ExitSDK();  // the box is up: nothing more
    EXPECT_EQ(TakeCalls(), Texts{});

    // The channel's own dialog wins even while the box is open.
    AggregatorSDK::record().channelHasExitDialog = true;
    sdk.ExitSDK();
    EXPECT_EQ(TakeCalls(), Texts{"exit"});
    AggregatorSDK::record().channelHasExitDialog = false;

    UI::Dialog::Hide(DialogState::CANCEL);
    Step(10, 0.1);
    EXPECT_FALSE(sdk.isShowExit());
    EXPECT_FALSE(engine::Application::quitRequested());
    sdk.ExitSDK();
    UI::Dialog::Hide(DialogState::OK);
    Step(10, 0.1);
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(Plugin, AggregatorAnswersReachTheBridge) {
    AggregatorSDKImpl sdk;
    sdk.InitSDK(root);
    TianYiImpl tianyi;
    tianyi.InitSDK(root);
    auto* aggregator = root->GetComponent<AggregatorSDKCallbackMessage>();
    auto* ty = root->GetComponent<TianYiCallbackMessage>();
    TakeJavaCalls();

    aggregator->OnLoginSuccess({"u-1", "Aria", "tok-1"});
    ty->OnLoginSuccess({"u-2", "Bea", "tok-2"});
    aggregator->OnLogoutSuccess();
    ty->OnSwitchAccount({"u-3", "Cai", "tok-3"});
    aggregator->OnPaySuccess({"o", "cp", "x"});
    aggregator->OnPayFailed({"o", "cp", "x"});
    aggregator->OnPayCancel({"o", "cp", "x"});
    EXPECT_EQ(TakeEvents(), (Texts{"LoginSucc|varnow|u-1|tok-1", "LoginSucc|tianyi|u-2|tok-2", "LogoutSucc",
                                   "LogoutSucc"}));
    EXPECT_EQ(AlertText(), "");

    // Init success or failure both start the login (the bridge's adapter here is Xiaomi's).
    aggregator->OnInitSuccess();
    ty->OnInitFailed("no network");
    EXPECT_EQ(AlertText(), "no network");
    EXPECT_EQ(TakeJavaCalls().size(), 0u) << "no Xiaomi object was made, so its login is skipped";

    UI::Dialog::ShowWaiting("logging in");
    aggregator->OnLoginFailed("denied");
    Step(10, 0.1);  // the newer alert takes the place of the one on screen
    EXPECT_EQ(TakeEvents(), (Texts{"LoginFailed|denied"}));
    EXPECT_EQ(AlertText(), "denied");
    EXPECT_EQ(UI::Dialog::waiting(), nullptr);

    EXPECT_FALSE(engine::Application::quitRequested());
    ty->OnExitSuccess();
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(Plugin, KestovaRetriesTheFirstLoginFailureOnly) {
    auto* kestova = root->AddComponent<KestovaSDKCallbackMessage>();
    // The bridge's adapter logs in with the channel object that its start made.
    Run("JexSDKManager.Instance:InitSDK()");
    TakeJavaCalls();
    TakeEvents();
    UI::Dialog::ShowWaiting("logging in");

    kestova->OnLoginFailed("first");
    EXPECT_TRUE(kestova->hadLoginFailed);
    EXPECT_EQ(TakeJavaCalls(), (Texts{jextest::MiClass() + "#login()"}));
    EXPECT_EQ(TakeEvents(), Texts{});
    EXPECT_EQ(AlertText(), "");
    EXPECT_NE(UI::Dialog::waiting(), nullptr);

    kestova->OnLoginFailed("second");
    EXPECT_EQ(TakeJavaCalls(), Texts{});
    EXPECT_EQ(TakeEvents(), (Texts{"LoginFailed|second"}));
    EXPECT_EQ(AlertText(), "second");
    kestova->OnLoginSuccess({"k-1", "K", "kt"});
    EXPECT_EQ(TakeEvents(), (Texts{"LoginSucc|kestova|k-1|kt"}));
}

TEST_F(Plugin, UcInitPayAndRequests) {
    UcSDKImpl sdk;
    sdk.InitSDK(root);
    sdk.InitSDK(root);
    EXPECT_EQ(root->GetComponents<UCCallbackMessage>().size(), 1u);
    ASSERT_EQ(UCGameSdk::record().calls.size(), 2u);
    const auto& init = UCGameSdk::record().calls[0].params;
    ASSERT_EQ(init.entries().size(), 1u);
    const auto* game = std::get_if<jexsdk::UCGameParamInfo>(init.Get("gameParams"));
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(*game,
              (jexsdk::UCGameParamInfo{UCConfig::gameId, true, true, jexsdk::UCOrientation::PORTRAIT}));

    sdk.Login(LoginPlatform::AliGames);
    sdk.Logout();
    sdk.ExitSDK();
    sdk.Pay(kOrder, "not read", "not read");
    sdk.Pay("{broken", kGoods, kRole);
    EXPECT_THROW(sdk.Pay(R"({"accountId":"a","cpOrderId":"c","amount":"1"})", "", ""), ChannelError);
    EXPECT_THROW(sdk.Pay("[]", "", ""), ChannelError);
    EXPECT_EQ(UCCalls(), (Texts{"initSdk", "initSdk", "login", "logout", "exit", "pay"}));
    const auto& pay = UCGameSdk::record().calls.back().params;
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& [k, v] : pay.entries()) entries.emplace_back(k, std::get<std::string>(v));
    EXPECT_EQ(entries,
              (std::vector<std::pair<std::string, std::string>>{{"accountId", "acc-1"},
                                                                {"cpOrderId", "cp-77"},
                                                                {"amount", "6.00"},
                                                                {"notifyUrl", "https://pay.example.com/uc"},
                                                                {"signType", "MD5"},
                                                                {"sign", "0f3c"}}));
}

TEST_F(Plugin, UcMessagesReachTheScripts) {
    UcSDKImpl sdk;
    sdk.InitSDK(root);
    UI::Dialog::ShowWaiting("logging in");
    Send("onInitSucc", "");
    Send("onInitFailed", "no service");
    Send("onLoginSucc", "ssid-Ω 1/2+3");
    Send("onLoginFailed", "denied");
    Send("onLogoutSucc", "");
    Send("onLogoutFailed", "busy");
    for (const char* quiet : {"onExitCanceled", "onCreateOrderSucc", "onPayUserExit", "onExecuteSucc",
                              "onExecuteFailed", "onShowPageResult"})
        Send(quiet, R"({"orderId":"o-1","business":"b","result":"r"})");
    EXPECT_EQ(TakeEvents(), (Texts{"InitSucc", "InitFailed", "LoginSucc|aligames|ssid-Ω 1/2+3",
                                   "LoginFailed|denied", "LogoutSucc", "LogoutFailed|busy"}));
    EXPECT_EQ(AlertText(), "") << "a UC login failure shows no alert";
    EXPECT_NE(UI::Dialog::waiting(), nullptr) << "and leaves the waiting overlay";
    EXPECT_FALSE(engine::Application::quitRequested());
    Send("onExitSucc", "");
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST(AccountManagerBody, KeysInOrderWithNumbersAndASign) {
    std::string body = AccountManager::RequestBody(1767000000123, 556677, "sid\"x");
    const std::string head =
        R"({"id":1767000000123,"data":{"sid":"sid\"x"},"game":{"gameId":556677},"sign":")";
    ASSERT_EQ(body.size(), head.size() + 32 + 2) << body;
    EXPECT_EQ(body.substr(0, head.size()), head);
    EXPECT_EQ(body.substr(head.size() + 32), "\"}");
    std::string sign = body.substr(head.size(), 32);
    EXPECT_EQ(sign.find_first_not_of("0123456789abcdef"), std::string::npos) << sign;
    EXPECT_EQ(sign, Utils::MD5Encrypt(std::string("sid=sid\"x") + UCConfig::apiKey));
}

class SessionCheck : public jextest::ChannelTest {
  protected:
    void Serve(int status, std::string reply) {
        server.Post("/cp/account.verifySession",
                    [status, reply](const httplib::Request&, httplib::Response& res) {
                        res.status = status;
                        res.set_content(reply, "application/json");
                    });
        server.Start();
        UCConfig::accountVerifySessionUrls()[1] = server.Url("/cp/account.verifySession");
    }
    // The check on a worker thread, as a caller runs it; its error text, or "" with the account.
    std::pair<std::string, std::string> CheckOnWorker(const std::string& sid) {
        std::string account, error;
        std::thread worker([&] {
            try {
                account = AccountManager().getRequestAccount(556677, sid);
            } catch (const std::exception& e) {
                error = e.what();
            }
        });
        worker.join();
        return {account, error};
    }
    jextest::HttpServer server;
};

TEST_F(SessionCheck, PostsTheSignedSessionAndReturnsTheAccount) {
    Serve(200, R"({"id":1,"state":{"code":1},"data":{"accountId":"acc-8831","creator":"JY"}})");
    auto [account, error] = CheckOnWorker("ssid-1");
    EXPECT_EQ(error, "");
    EXPECT_EQ(account, "acc-8831");
    auto got = server.received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].header("Content-Type"), "application/json");
    EXPECT_EQ(got[0].header("Content-Length"), std::to_string(got[0].body.size()));
    auto body = nlohmann::ordered_json::parse(got[0].body);
    Texts keys;
    for (auto it = body.begin(); it != body.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (Texts{"id", "data", "game", "sign"}));
    EXPECT_TRUE(body["id"].is_number_integer());
    EXPECT_EQ(body["data"]["sid"], "ssid-1");
    EXPECT_EQ(body["game"]["gameId"], 556677);
    EXPECT_EQ(body["sign"], Utils::MD5Encrypt(std::string("sid=ssid-1") + UCConfig::apiKey));

    // The log lines are written by the main loop, not by the worker.
    EXPECT_TRUE(UCGameSdk::record().log.empty());
    Step();
    EXPECT_EQ(
        UCGameSdk::record().log,
        (Texts{
            "getRequestAccount > url=" + server.Url("/cp/account.verifySession"),
            R"(getRequestAccount > {"id":1,"state":{"code":1},"data":{"accountId":"acc-8831","creator":"JY"}})"}));
}

TEST(SessionCheckFailures, EveryFailureReachesTheCaller) {
    struct Case {
        int status;
        std::string reply;
    };
    const std::vector<Case> cases = {
        {500, R"({"data":{"accountId":"a"}})"}, {200, "<html>"},
        {200, R"({"state":{"code":10}})"},      {200, R"({"data":{"creator":"x"}})"},
        {200, R"({"data":{"accountId":12}})"},  {200, "[1]"},
    };
    for (const Case& c : cases) {
        jextest::HttpServer server;
        server.Post("/v", [c](const httplib::Request&, httplib::Response& res) {
            res.status = c.status;
            res.set_content(c.reply, "application/json");
        });
        server.Start();
        UCConfig::accountVerifySessionUrls()[1] = server.Url("/v");
        EXPECT_ANY_THROW(AccountManager().getRequestAccount(1, "s")) << c.status << " " << c.reply;
    }
    UCConfig::accountVerifySessionUrls()[1] =
        "http://127.0.0.1:" + std::to_string(jextest::RefusedPort()) + "/v";
    EXPECT_THROW(AccountManager().getRequestAccount(1, "s"), engine::HttpError);
    engine::ResetStatics();
    EXPECT_EQ(UCConfig::accountVerifySessionUrls()[1], build::kUcVerifySessionUrl);
}

TEST_F(Plugin, ScriptsMakeAndFillTheOrderRecord) {
    Run(R"LUA(
        local o = ChannelOrderInfo()
        events[#events + 1] = string.format("[%s] %g %d", o.goodsID, o.price, o.count)
        o.goodsID, o.quantifier, o.price, o.amount, o.count = "g-1", "个", 6, 6.5, 2
        events[#events + 1] = string.format("%s %s %g %g %d", o.goodsID, o.quantifier, o.price, o.amount, o.count)
    )LUA");
    EXPECT_EQ(TakeEvents(), (Texts{"[] 0 0", "g-1 个 6 6.5 2"}));
}
