// The direct pay manager as the scripts see it: its adapter made only after the script's start, the
// WeChat Pay order read for the seven values the Java side takes and the game's order id, the App
// Store order handed to the script, the Java side's answers reaching the script (or the caller, for
// a script error), and a phone without the pay class.
#include <gtest/gtest.h>

#include "app/jexhost/SimulatedPhone.h"
#include "channel/AndroidPayImpl.h"
#include "channel/EditorPayImpl.h"
#include "channel/PaySDKManager.h"
#include "channel/PayType.h"
#include "channel/SharedSDKManager.h"
#include "foundation/JexDebug.h"
#include "script/JexSingleton.h"
#include "tests/channel/PayShareFixture.h"

using namespace jex;
using engine::LogType;
using Texts = std::vector<std::string>;

namespace {

class Pay : public jextest::PayShareTest {
  protected:
    // The scripts started and the manager made; what that did is taken.
    void StartPay() {
        StartPayGame();
        ASSERT_NE(PaySDKManager::Instance(), nullptr);
        TakeEvents();
        TakeJavaCalls();
    }
    static void SetGlobal(const char* name, const std::string& value) {
        JexLuaManager::lua()->Global("_G").RawSet(name, value);
    }
};

const char* kWeChatOrder = R"({"game_order_id":"g-20240501-7","appid":"wx8a1b","partnerid":"1900000109",
    "prepayid":"wx201410272009395522657a690389285100","noncestr":"5K8264ILTKCH16CQ","timestamp":1412000000,
    "package":"Sign=WXPay","sign":"C380BEC2BFD727A4B6845133519F3AD6"})";

}  // namespace

TEST_F(Pay, TheAdapterComesAfterTheScriptsStartSoItsRequestsThereDoNothing) {
    StartPayGame();
    auto* pay = PaySDKManager::Instance();
    ASSERT_NE(pay, nullptr);
    EXPECT_EQ(pay->LuaClassName(), "game.pay.LuaPayManager");
    EXPECT_EQ(JexSingleton::SingletonObject()->GetComponents<PaySDKManager>().size(), 1u);
    auto* android = dynamic_cast<AndroidPayImpl*>(pay->GetPayImpl());
    ASSERT_NE(android, nullptr);
    EXPECT_FALSE(android->paySDK().isNull());
    EXPECT_EQ(TakeEvents(), (Texts{"on_start"}));
    // Only the object's making: the start's PayAli and InitSDK sent nothing.
    EXPECT_EQ(TakeJavaCalls(), (Texts{"class " + PayClass(), "new " + PayClass() + "()"}));

    Run(R"LUA(
        local pay = PaySDKManager.Instance
        pay:InitSDK("wx8a1b")
        pay:PayAli("app_id=2021&biz_content={\"total_amount\":\"6.00\"}&sign=abc")
        pay:PayAli("")
    )LUA");
    EXPECT_EQ(TakeJavaCalls(), (Texts{PayClass() + "#initSDK(\"wx8a1b\")",
                                      PayClass() + "#payAli(\"app_id=2021&biz_content={\\\"total_amount\\\":"
                                                   "\\\"6.00\\\"}&sign=abc\")",
                                      PayClass() + "#payAli(\"\")"}));
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_EQ(static_cast<int>(PayType::WeChat), 1);
    Run(R"(events[#events + 1] = PayType.AliPay .. "," .. PayType.WeChat)");
    EXPECT_EQ(TakeEvents(), (Texts{"0,1"}));
}

TEST_F(Pay, AWeChatOrderSendsItsSevenValuesAndThenTellsTheScriptTheGamesOrderId) {
    StartPay();
    const auto sent =
        PayClass() +
        "#payWeChat(\"wx8a1b\", \"1900000109\", \"wx201410272009395522657a690389285100\", "
        "\"5K8264ILTKCH16CQ\", \"1412000000\", \"Sign=WXPay\", \"C380BEC2BFD727A4B6845133519F3AD6\")";
    const struct Case {
        const char* what;
        std::string order;
        Texts calls, events;
        const char* error;   // part of the script's error, or null for none
        const char* screen;  // the on-screen line, or null for none
    } cases[] = {
        {"all eight keys, timestamp a number",
         kWeChatOrder,
         {sent},
         {"SetOrderID|g-20240501-7"},
         nullptr,
         nullptr},
        {"numbers as text for every key",
         R"({"game_order_id":77,"appid":"a","partnerid":1,"prepayid":"p","noncestr":"n","timestamp":"9",
             "package":"k","sign":"s","extra":true})",
         {PayClass() + "#payWeChat(\"a\", \"1\", \"p\", \"n\", \"9\", \"k\", \"s\")"},
         {"SetOrderID|77"},
         nullptr,
         nullptr},
        {"no JSON", "prepay=wx2014", {}, {}, nullptr, "调起微信支付失败：prepay=wx2014"},
        {"empty", "", {}, {}, nullptr, "调起微信支付失败："},
        {"JSON null", "null", {}, {}, nullptr, "调起微信支付失败：null"},
        {"an array", R"(["wx8a1b"])", {}, {}, "the WeChat Pay order is a JSON array", nullptr},
        {"no sign",
         R"({"game_order_id":"g","appid":"a","partnerid":"1","prepayid":"p","noncestr":"n","timestamp":"9",
             "package":"k"})",
         {},
         {},
         "the WeChat Pay order has no \"sign\"",
         nullptr},
        {"no game_order_id",
         R"({"appid":"a","partnerid":"1","prepayid":"p","noncestr":"n","timestamp":"9","package":"k","sign":"s"})",
         {},
         {},
         "the WeChat Pay order has no \"game_order_id\"",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JexDebug::Clear();
        SetGlobal("order", c.order);
        std::string error = ErrorOf("PaySDKManager.Instance:PayWeChat(order)");
        if (c.error)
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        else
            EXPECT_EQ(error, "");
        EXPECT_EQ(TakeJavaCalls(), c.calls);
        EXPECT_EQ(TakeEvents(), c.events);
        EXPECT_EQ(JexDebug::mLines(),
                  c.screen ? std::deque<std::string>{c.screen} : std::deque<std::string>{});
    }
}

TEST_F(Pay, AnAppStoreOrderGoesToTheScriptAndNothingToJava) {
    StartPay();
    const struct Case {
        const char* what;
        std::string order;
        Texts events;
        const char* error;
    } cases[] = {
        {"order and product",
         R"({"order_id":"ios-42","product_id":"com.example.gems60"})",
         {"SetiOSOrderAndProduct|ios-42|com.example.gems60"},
         nullptr},
        {"a number for the order",
         R"({"order_id":42,"product_id":"p"})",
         {"SetiOSOrderAndProduct|42|p"},
         nullptr},
        {"no JSON", "ios-42", {}, nullptr},
        {"a string", R"("ios-42")", {}, "the App Store order is a JSON string"},
        {"no product_id", R"({"order_id":"ios-42"})", {}, "the App Store order has no \"product_id\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetGlobal("order", c.order);
        std::string error = ErrorOf("PaySDKManager.Instance:PayiOS(order)");
        if (c.error)
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        else
            EXPECT_EQ(error, "");
        EXPECT_EQ(TakeEvents(), c.events);
        EXPECT_TRUE(TakeJavaCalls().empty());
    }
}

TEST_F(Pay, TheJavaSidesAnswersReachTheScriptByName) {
    StartPay();
    Send("AliPayCallback", R"({"resultStatus":"9000"})");
    Send("AliPayCallback", "");
    Send("WeChatPayCallback", "0");
    Send("WeChatPayFailCallback", "-2");  // the script has no such function: dropped
    Send("AliPayFailCallback", "ok");
    Send("iOSPayCallback", "MIIT3gYJKoZIhvcNAQcCoIIT");
    Send("iOSPayFailCallback", "ok");
    EXPECT_EQ(TakeEvents(),
              (Texts{"AliPayCallback|{\"resultStatus\":\"9000\"}", "AliPayCallback|", "WeChatPayCallback|0",
                     "strict|ok", "iOSPayCallback|MIIT3gYJKoZIhvcNAQcCoIIT", "strict|ok"}));
    EXPECT_TRUE(Lines(LogType::Warning).empty());
    EXPECT_TRUE(Lines(LogType::Error).empty());

    // Scripts may deliver them too; a null Alipay answer calls nothing.
    Run(R"LUA(
        local pay = PaySDKManager.Instance
        pay:AliPayCallback(nil)
        pay:AliPayCallback("")
        pay:WeChatPayCallback("0")
    )LUA");
    EXPECT_EQ(TakeEvents(), (Texts{"AliPayCallback|", "WeChatPayCallback|0"}));
    EXPECT_TRUE(TakeJavaCalls().empty());
}

TEST_F(Pay, AScriptErrorInAnAnswerGoesToWhoeverDeliveredIt) {
    StartPay();
    // A direct answer: the engine's delivery reports it as the message's failure.
    Send("AliPayFailCallback", "6001");
    auto errors = Lines(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Platform message AliPayFailCallback failed"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("refused 6001"), std::string::npos) << errors[0];
    // ... and to the calling script as its own error.
    std::string error = ErrorOf(R"(PaySDKManager.Instance:AliPayFailCallback("4000"))");
    EXPECT_NE(error.find("refused 4000"), std::string::npos) << error;

    // The App Store answer goes through the guarded call: a warning, and the caller goes on.
    engine::Log::Clear();
    EXPECT_EQ(ErrorOf(R"(PaySDKManager.Instance:iOSPayFailCallback("21007"))"), "");
    Send("iOSPayFailCallback", "21008");
    auto warnings = Lines(LogType::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("refused 21007"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("refused 21008"), std::string::npos) << warnings[1];
    EXPECT_TRUE(Lines(LogType::Error).empty());
}

TEST_F(Pay, AScriptErrorInSetOrderIdComesAfterTheOrderWasSent) {
    StartPayGame(R"LUA(
        local class = require "game.class"
        local note = require "game.sdk.note"
        local LuaPayManager = class("LuaPayManager")
        function LuaPayManager:SetOrderID(id) note.strict(id) end
        return LuaPayManager()
    )LUA");
    ASSERT_NE(PaySDKManager::Instance(), nullptr);
    TakeJavaCalls();
    SetGlobal("order", kWeChatOrder);
    std::string error = ErrorOf("PaySDKManager.Instance:PayWeChat(order)");
    EXPECT_NE(error.find("refused g-20240501-7"), std::string::npos) << error;
    ASSERT_EQ(TakeJavaCalls().size(), 1u);
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(Pay, WithoutThePayClassEveryRequestDoesNothingAndTheReasonIsLoggedOnce) {
    const struct Case {
        const char* what;
        jextest::PayPhone phone;
        std::string logged;
    } cases[] = {
        {"no pay class",
         {.payPresent = false},
         "java.lang.ClassNotFoundException: " + PayClass() + " Exception caught."},
        {"the constructor throws",
         {.payThrows = true},
         "java.lang.UnsatisfiedLinkError: no pay library Exception caught."},
    };
    StartPayGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        jextest::InstallPayPhone(c.phone);
        ClearLogs();
        auto* pay = PaySDKManager::Instance();
        ASSERT_NE(dynamic_cast<AndroidPayImpl*>(pay->GetPayImpl()), nullptr);
        ExpectLoggedOnce(c.logged);
        TakeJavaCalls();
        Run(R"LUA(
            local pay = PaySDKManager.Instance
            pay:InitSDK("wx8a1b")
            pay:PayAli("order")
            pay:PayiOS('{"order_id":"o","product_id":"p"}')
        )LUA");
        pay->PayWeChat(kWeChatOrder);
        EXPECT_TRUE(TakeJavaCalls().empty());
        // Only the Java calls are skipped: the orders still reach the script.
        EXPECT_EQ(TakeEvents(), (Texts{"on_start", "SetiOSOrderAndProduct|o|p", "SetOrderID|g-20240501-7"}));
        EXPECT_EQ(Lines(LogType::Info), (Texts{c.logged}));
        engine::DestroyImmediate(pay);
    }
}

TEST_F(Pay, ThePlayersPhoneTakesEveryOrderAndShare) {
    jexjava::JavaBridge::Install(std::make_shared<jexhost::SimulatedPhone>(true));
    StartPay();
    ASSERT_NE(SharedSDKManager::Instance(), nullptr);
    TakeEvents();
    SetGlobal("order", kWeChatOrder);
    Run(R"LUA(
        PaySDKManager.Instance:PayAli("app_id=2021&sign=abc")
        PaySDKManager.Instance:PayWeChat(order)
        SharedSDKManager.Instance:ShareWebpage(SharePlatform.WeChat, "t", "http://example.com", "d")
    )LUA");
    Step();
    EXPECT_EQ(TakeEvents(), (Texts{"SetOrderID|g-20240501-7", "AliPayCallback|9000", "WeChatPayCallback|0",
                                   "ShareSuccess|1"}));
}
