// The Xiaomi channel through the bridge, with the phone's MiGameSdk as the Part's Java side offers
// it: the start that logs in at once, the channel's answers as platform messages, pay texts read for
// the order id and the amount, and a phone without the class or whose class cannot be made.
#include <gtest/gtest.h>

#include "app/jexhost/SimulatedPhone.h"
#include "channel/XiaomiMessageCallback.h"
#include "foundation/JexDebug.h"
#include "platform/engine/Application.h"
#include "script/JexSingleton.h"
#include "tests/channel/ChannelFixture.h"

using namespace jex;
using engine::LogType;
using jextest::MiClass;
using Texts = std::vector<std::string>;

namespace {

class Xiaomi : public jextest::ChannelTest {
  protected:
    // The scripts started and the channel's start done; the calls it made are taken.
    void StartChannel() {
        StartGame();
        Run("JexSDKManager.Instance:InitSDK()");
        TakeEvents();
        TakeJavaCalls();
    }
    static Texts MadeAndLoggedIn() {
        return {"class " + MiClass(), "new " + MiClass() + "()", MiClass() + "#login()"};
    }
};

}  // namespace

TEST_F(Xiaomi, TheStartMakesTheChannelObjectAndLogsInAtOnce) {
    StartGame();
    Run("JexSDKManager.Instance:InitSDK()");
    auto* bridge = JexSDKManager::Instance();
    auto* xiaomi = dynamic_cast<XiaomiImpl*>(bridge->GetSDKImpl());
    ASSERT_NE(xiaomi, nullptr);
    EXPECT_EQ(bridge->LuaClassName(), "game.LuaSDKManager");
    EXPECT_EQ(TakeJavaCalls(), MadeAndLoggedIn());
    EXPECT_EQ(TakeEvents(), (Texts{"on_start", "InitSDK"}));  // after the login was asked for
    jexjava::JavaObject first = xiaomi->gameSDK();

    // A second start makes a new object and logs in again; the callback stays one.
    Run("JexSDKManager.Instance:InitSDK()");
    EXPECT_EQ(TakeJavaCalls(), MadeAndLoggedIn());
    EXPECT_EQ(TakeEvents(), (Texts{"InitSDK"}));
    EXPECT_FALSE(xiaomi->gameSDK() == first);
    EXPECT_EQ(JexSingleton::SingletonObject()->GetComponents<XiaomiMessageCallback>().size(), 1u);

    // The platform is not the channel's concern; the requests it has no use for send nothing.
    Run(R"LUA(
        local sdk = JexSDKManager.Instance
        sdk:Login()
        sdk:Login(LoginPlatform.QQ)
        sdk:Logout()
        sdk:RoleCreate(ChannelRoleInfo())
        sdk:RoleEnterGame(ChannelRoleInfo())
        sdk:RoleUpgrade(ChannelRoleInfo())
        sdk:CallCustomMethod("exit", {""})
        sdk:CallCustomMethod("tsly_setRegister", {})
        events[#events + 1] = "args [" .. sdk:GetPayOrderArgs() .. "]"
        sdk:ExitSDK()
    )LUA");
    EXPECT_EQ(TakeJavaCalls(),
              (Texts{MiClass() + "#login()", MiClass() + "#login()", MiClass() + "#exit()"}));
    EXPECT_EQ(TakeEvents(), (Texts{"args []"}));
}

TEST_F(Xiaomi, TheChannelsAnswersReachTheScriptsOrTheScreen) {
    StartChannel();
    Send("onLoginSuccess", R"({"uid":"2088001","session":"sess-77f0"})");
    EXPECT_EQ(TakeEvents(), (Texts{"LoginSucc|xiaomi|2088001|sess-77f0"}));
    Send("onLoginSuccess", R"({"uid":2088001,"session":"s","extra":[1]})");  // a value's text form
    EXPECT_EQ(TakeEvents(), (Texts{"LoginSucc|xiaomi|2088001|s"}));

    UI::Dialog::ShowWaiting("正在登录");
    Step();
    ASSERT_NE(UI::Dialog::waiting(), nullptr);
    Send("onLoginFail", "登录失败，请重试");
    EXPECT_EQ(TakeEvents(), (Texts{"LoginFailed|登录失败，请重试"}));
    EXPECT_EQ(AlertText(), "登录失败，请重试");
    EXPECT_EQ(UI::Dialog::waiting(), nullptr);  // back in the pool

    // Pay answers are shown and nothing more: the scripts do not hear of them.
    // (A newer alert comes up once the one on screen has gone.)
    Send("onPaySuccess", "支付成功");
    EXPECT_TRUE(StepUntil([] { return AlertText() == "支付成功"; }));
    Send("onPayFail", "支付失败");
    EXPECT_TRUE(StepUntil([] { return AlertText() == "支付失败"; }));
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_TRUE(TakeJavaCalls().empty());
}

TEST_F(Xiaomi, ALoginSuccessWithoutWhatItNeedsReachesNothingAndTheSessionIsNotLogged) {
    StartChannel();
    const char* texts[] = {
        "sess-secret-1",                            // no JSON
        "",                                         // no JSON
        "null",                                     // JSON null
        R"(["sess-secret-1"])",                     // an array
        R"("sess-secret-1")",                       // a string
        R"({"uid":"1"})",                           // no session
        R"({"session":"sess-secret-1"})",           // no uid
        R"({"uid":"1","session":"sess-secret-1")",  // cut short
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        engine::Log::Clear();
        Send("onLoginSuccess", text);
        EXPECT_TRUE(TakeEvents().empty());
        auto errors = Lines(LogType::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("Platform message onLoginSuccess failed"), std::string::npos) << errors[0];
        for (auto type : {LogType::Info, LogType::Warning, LogType::Error})
            for (const auto& line : Lines(type))
                EXPECT_EQ(line.find("sess-secret"), std::string::npos) << line;
    }
}

TEST_F(Xiaomi, PayHandsTheOrderIdAndTheWholeAmountToTheChannel) {
    StartChannel();
    const std::string order = R"({"order_id":"20240501-0042","server":3})";
    const struct Case {
        const char* what;
        std::string order, goods;
        Texts calls;        // into the Java side
        const char* error;  // part of the script's error, or null for none
    } cases[] = {
        {"rmb a JSON number", order, R"({"rmb":6})", {MiClass() + "#pay(\"20240501-0042\", 6)"}, nullptr},
        {"rmb a JSON string",
         order,
         R"({"rmb":"6","name":"月卡"})",
         {MiClass() + "#pay(\"20240501-0042\", 6)"},
         nullptr},
        {"order id a number",
         R"({"order_id":42})",
         R"({"rmb":"-3"})",
         {MiClass() + "#pay(\"42\", -3)"},
         nullptr},
        {"rmb the largest int",
         order,
         R"({"rmb":"2147483647"})",
         {MiClass() + "#pay(\"20240501-0042\", 2147483647)"},
         nullptr},
        {"order no JSON", "order-42", R"({"rmb":6})", {}, nullptr},
        {"goods JSON null", order, "null", {}, nullptr},
        {"order an array, goods no JSON", "[1]", "{", {}, nullptr},
        {"rmb 6.5", order, R"({"rmb":"6.5"})", {}, "is not a 32-bit whole number"},
        {"rmb the JSON number 6.5", order, R"({"rmb":6.5})", {}, "is not a 32-bit whole number"},
        {"rmb past the int range", order, R"({"rmb":"2147483648"})", {}, "is not a 32-bit whole number"},
        {"rmb empty", order, R"({"rmb":""})", {}, "is not a 32-bit whole number"},
        {"order an array", "[1]", R"({"rmb":6})", {}, "the order record is a JSON array"},
        {"goods a number", order, "6", {}, "the goods record is a JSON number"},
        {"no order_id", R"({"id":"1"})", R"({"rmb":6})", {}, "the order record has no \"order_id\""},
        {"no rmb", order, R"({"price":6})", {}, "the goods record has no \"rmb\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JexLuaManager::lua()->Global("_G").RawSet("order", c.order);
        JexLuaManager::lua()->Global("_G").RawSet("goods", c.goods);
        std::string error = ErrorOf(R"(JexSDKManager.Instance:Pay(order, goods, '{"roleId":"r1"}'))");
        if (c.error)
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        else
            EXPECT_EQ(error, "");
        EXPECT_EQ(TakeJavaCalls(), c.calls);
    }
    EXPECT_TRUE(TakeEvents().empty());  // nothing reaches the scripts until the channel answers
}

TEST_F(Xiaomi, WithoutItsJavaObjectTheChannelDoesNothingAndSaysWhyOnce) {
    const struct Case {
        const char* what;
        jextest::MiPhone phone;
        std::string logged;
    } cases[] = {
        {"no channel class",
         {.present = false},
         "java.lang.ClassNotFoundException: " + MiClass() + " Exception caught."},
        {"the constructor throws",
         {.throws = true},
         "java.lang.IllegalStateException: no channel service Exception caught."},
    };
    StartGame();
    JexSDKManager::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Log::Clear();
        JexDebug::Clear();
        TakeEvents();
        jextest::InstallMiPhone(c.phone);
        Run(R"LUA(
            local sdk = JexSDKManager.Instance
            sdk:InitSDK()
            sdk:Login()
            sdk:Pay("[1]", "[2]", "")
            sdk:ExitSDK()
        )LUA");
        EXPECT_EQ(TakeEvents(), (Texts{"InitSDK"}));
        for (const auto& call : TakeJavaCalls()) EXPECT_EQ(call.find("#"), std::string::npos) << call;
        EXPECT_EQ(Lines(LogType::Info), (Texts{c.logged}));
        EXPECT_EQ(JexDebug::mLines(), (std::deque<std::string>{c.logged}));
        EXPECT_TRUE(Lines(LogType::Error).empty());
    }
}

TEST_F(Xiaomi, ThePlayersPhoneLogsInPaysAndEndsTheGameThroughTheChannel) {
    jexjava::JavaBridge::Install(std::make_shared<jexhost::SimulatedPhone>(true));
    StartGame();
    Run("JexSDKManager.Instance:InitSDK()");
    EXPECT_EQ(TakeEvents(), (Texts{"on_start", "InitSDK"}));
    Step(20);  // a third of a second
    EXPECT_TRUE(TakeEvents().empty());
    Step(20);
    EXPECT_EQ(TakeEvents(), (Texts{"LoginSucc|xiaomi|1001|simulated-session"}));
    Run(R"(JexSDKManager.Instance:Pay('{"order_id":"o-9"}', '{"rmb":30}', '{}'))");
    Step();
    EXPECT_EQ(AlertText(), "支付成功");
    EXPECT_TRUE(Logged(LogType::Info, "phone: the channel's pay screen takes order o-9 for 30"));
    EXPECT_FALSE(engine::Application::quitRequested());
    Run("JexSDKManager.Instance:ExitSDK()");
    EXPECT_TRUE(engine::Application::quitRequested());
}
