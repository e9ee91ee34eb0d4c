// Tencent's login flow through the bridge, with the phone's YSDKUtil as the channel's Java side offers
// it: one login request at a time, the success reported a second later, the login buttons, the
// wake-up with an account, the switch of account, the fresh login that a payment asks for, and a
// phone without the class. Its timers are stepped frame by frame.
#include <gtest/gtest.h>

#include "channel/YSDKCallbackMessage.h"
#include "channel/YSDKImpl.h"
#include "foundation/JexDebug.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "script/JexSingleton.h"
#include "tests/channel/ChannelFixture.h"

using namespace jex;
using engine::LogType;
using Texts = std::vector<std::string>;

namespace {

// What the phone's YSDKUtil does; the test may change it as it goes.
struct YPhone {
    bool present = true;
    bool throws = false;  // its "instance" throws
    jexjava::JavaValue orderArgs = std::string("pf=desktop_m_qq&pfkey=k1");
    bool switches = false;  // what "switchUser" answers
};

std::string YClass() {
    return ChannelClassName(YSDKImpl::kJavaClass);
}
std::string Y(const std::string& call) {
    return YClass() + "#" + call;
}

void InstallYPhone(const std::shared_ptr<YPhone>& p) {
    using namespace jexjava;
    auto side = std::make_shared<SimpleJavaSide>();
    if (p->present) {
        auto cls = std::make_shared<SimpleJavaClass>(YClass());
        cls->Static("instance", {}, [p](const JavaArgs&) -> JavaValue {
            if (p->throws) throw JavaException("java.lang.IllegalStateException", "no ysdk service");
            auto sdk = std::make_shared<SimpleJavaObject>(YClass());
            auto nothing = [](const JavaArgs&) -> JavaValue { return nullptr; };
            for (const char* m : {"initSDK", "loginQQ", "loginWeChat", "logout"}) sdk->Method(m, {}, nothing);
            sdk->Method("pay", {JavaType::String}, nothing)
                .Method("getOrderArgs", {}, [p](const JavaArgs&) { return p->orderArgs; })
                .Method("switchUser", {JavaType::Boolean},
                        [p](const JavaArgs&) -> JavaValue { return p->switches; });
            return JavaInstancePtr(sdk);
        });
        side->Add(cls);
    }
    JavaBridge::Install(side);
}

class Tencent : public jextest::ChannelTest {
  protected:
    void SetUp() override {
        ChannelTest::SetUp();
        InstallYPhone(phone);
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        ChannelTest::TearDown();
    }

    // The scripts and a bridge with the Tencent adapter; started unless told otherwise.
    void StartChannel(bool init = true) {
        StartGame();
        ysdk = new YSDKImpl();
        ProbeWith(std::unique_ptr<JexSDKImpl>(ysdk));
        madeCalls = TakeJavaCalls();
        if (init) Run("JexSDKManager.Instance:InitSDK()");
        TakeEvents();
        TakeJavaCalls();
    }
    // A login success through WeChat, reported.
    void LogInWithWeChat(const std::string& openid = "o-wx") {
        Send("onLoginSuccess", R"({"channel":"wx","openid":")" + openid + R"(","token":"tok-wx"})");
        Step(1, 1.0);
        EXPECT_EQ(TakeEvents(), (Texts{"LoginSucc|yyb|" + openid + "|tok-wx|wx"}));
        ASSERT_FALSE(ysdk->isLogout());
    }
    static std::string WaitingText() {
        return UI::Dialog::waiting() ? TextOf(UI::Dialog::waiting()) : "<closed>";
    }
    static engine::SceneObject* Box() {
        UIDialogView* v = UI::Dialog::nextDialog() ? UI::Dialog::nextDialog() : UI::Dialog::targetDialog();
        return v ? v->sceneObject() : nullptr;
    }
    // The message box on screen answered with state; its text, or "" without one. Takes 0.52 s.
    static std::string Answer(DialogState state) {
        engine::SceneObject* box = Box();
        if (!box) return "";
        std::string text = TextOf(box);
        Step(1, 0.31);
        UI::Dialog::Hide(state);
        Step(1, 0.21);
        return text;
    }

    std::shared_ptr<YPhone> phone = std::make_shared<YPhone>();
    YSDKImpl* ysdk = nullptr;  // owned by the bridge
    Texts madeCalls;           // into the Java side while the adapter was made
};

}  // namespace

TEST_F(Tencent, TheFirstStartLinksTheComponentAndLaterOnesLetTheLoginButtonsShow) {
    StartChannel(false);
    // The adapter gets its Java object as it is made.
    EXPECT_EQ(madeCalls, (Texts{"class " + YClass(), YClass() + ".instance()"}));
    auto* root = JexSingleton::SingletonObject();
    EXPECT_EQ(root->GetComponent<YSDKCallbackMessage>(), nullptr);
    EXPECT_TRUE(ysdk->gameSDK());
    EXPECT_TRUE(ysdk->isLogout());

    Run("JexSDKManager.Instance:InitSDK()");
    EXPECT_EQ(TakeJavaCalls(), (Texts{Y("initSDK()")}));
    EXPECT_EQ(TakeEvents(), (Texts{"InitSDK"}));
    auto* callback = root->GetComponent<YSDKCallbackMessage>();
    ASSERT_NE(callback, nullptr);
    EXPECT_EQ(callback->ysdkImpl, ysdk);
    EXPECT_EQ(ysdk->callbackMessage(), callback);
    Step(60);
    EXPECT_TRUE(TakeEvents().empty());  // the first start shows no buttons: the channel may log in

    // A later start sends nothing and lets the buttons show half a second later.
    Run("JexSDKManager.Instance:InitSDK()");
    EXPECT_EQ(TakeJavaCalls(), Texts{});
    EXPECT_EQ(root->GetComponents<YSDKCallbackMessage>().size(), 1u);
    Step(2, 0.2);
    EXPECT_EQ(TakeEvents(), (Texts{"InitSDK"}));
    Step(1, 0.2);
    EXPECT_EQ(TakeEvents(), (Texts{"ShowLoginButton"}));

    // A failed login closes the overlay, drops the request and lets the buttons show again; the
    // scripts hear nothing else of it.
    Run("JexSDKManager.Instance:Login(LoginPlatform.QQ)");
    EXPECT_EQ(WaitingText(), YSDKImpl::kRequestingText);
    Send("onLoginFail", "cancelled");
    EXPECT_EQ(WaitingText(), "<closed>");
    EXPECT_FALSE(ysdk->isRequestLogining());
    Step(2, 0.2);
    EXPECT_TRUE(TakeEvents().empty());
    Step(1, 0.2);
    EXPECT_EQ(TakeEvents(), (Texts{"ShowLoginButton"}));
    EXPECT_EQ(TakeJavaCalls(), (Texts{Y("loginQQ()")}));
}

TEST_F(Tencent, OneLoginRequestAtATimeUntilItsAnswerOrThreeSeconds) {
    StartChannel();
    Run("JexSDKManager.Instance:Login(LoginPlatform.QQ) JexSDKManager.Instance:Login(LoginPlatform.QQ)");
    EXPECT_EQ(TakeJavaCalls(), (Texts{Y("loginQQ()")}));
    EXPECT_EQ(WaitingText(), YSDKImpl::kRequestingText);
    Step(3, 1.0);  // three seconds are not more than three
    Run("JexSDKManager.Instance:Login(LoginPlatform.QQ)");
    EXPECT_EQ(TakeJavaCalls(), Texts{});
    EXPECT_EQ(WaitingText(), YSDKImpl::kRequestingText);
    Step(1, 0.1);
    EXPECT_EQ(WaitingText(), "<closed>");
    Run("JexSDKManager.Instance:Login(LoginPlatform.QQ)");
    EXPECT_EQ(TakeJavaCalls(), (Texts{Y("loginQQ()")}));
    Step(1, 3.1);

    // No platform of this channel: the overlay shows, nothing is sent, the time-out ends it.
    Run("JexSDKManager.Instance:Login()");
    EXPECT_EQ(WaitingText(), YSDKImpl::kRequestingText);
    Run("JexSDKManager.Instance:Login(LoginPlatform.WeChat)");  // still pending
    EXPECT_EQ(TakeJavaCalls(), Texts{});
    Step(1, 3.1);
    EXPECT_EQ(WaitingText(), "<closed>");
    Run("JexSDKManager.Instance:Login(LoginPlatform.WeChat)");
    EXPECT_EQ(TakeJavaCalls(), (Texts{Y("loginWeChat()")}));
    EXPECT_TRUE(TakeEvents().empty());  // a request that runs out tells the scripts nothing
}

TEST_F(Tencent, ALoginSuccessIsReportedASecondLaterAndOnceUntilLogout) {
    StartChannel();
    Run("JexSDKManager.Instance:Login(LoginPlatform.WeChat)");
    EXPECT_EQ(TakeJavaCalls(), (Texts{Y("loginWeChat()")}));
    Send("onLoginSuccess", R"({"channel":"wx","openid":"o-1","token":"tok-1"})");
    EXPECT_FALSE(ysdk->isRequestLogining());
    EXPECT_EQ(WaitingText(), "");  // the overlay without text
    Step(1, 0.5);
    // A second success within the second restarts it and replaces what is reported.
    Send("onLoginSuccess", R"({"channel":"wx","openid":"o-2","token":"tok-2"})");
    Step(1, 0.9);
    EXPECT_TRUE(TakeEvents().empty());
    Step(1, 0.1);
    EXPECT_EQ(TakeEvents(), (Texts{"LoginSucc|yyb|o-2|tok-2|wx"}));
    EXPECT_EQ(AlertText(), YSDKImpl::kWeChatSuccessText);
    EXPECT_EQ(WaitingText(), "<closed>");
    EXPECT_FALSE(ysdk->isLogout());
    EXPECT_EQ(ysdk->targetLoginPlatform(), LoginPlatform::WeChat);

    // Logged in, a further success is ignored.
    Send("onLoginSuccess", R"({"channel":"qq","openid":"o-3","token":"tok-3"})");
    Step(2, 1.0);
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_EQ(ysdk->targetLoginPlatform(), LoginPlatform::WeChat);

    // After a logout each success is reported again, its alert by the channel.
    const struct Case {
        const char* channel;
        const char* alert;
        LoginPlatform target;
    } cases[] = {{"qq", YSDKImpl::kQQSuccessText, LoginPlatform::QQ}, {"guest", "", LoginPlatform::None}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        Run("JexSDKManager.Instance:Logout()");
        EXPECT_EQ(TakeJavaCalls(), (Texts{Y("logout()")}));
        EXPECT_TRUE(TakeEvents().empty());
        StepUntil([] { return !UI::Dialog::currentAlert(); });
        Send("onLoginSuccess", std::string(R"({"channel":")") + c.channel + R"(","openid":7,"token":"t"})");
        Step(1, 1.0);
        EXPECT_EQ(TakeEvents(), (Texts{std::string("LoginSucc|yyb|7|t|") + c.channel}));
        EXPECT_EQ(AlertText(), c.alert);
        EXPECT_EQ(ysdk->targetLoginPlatform(), c.target);
    }
}

TEST_F(Tencent, ALoginSuccessWithoutWhatItNeedsChangesNothingAndTheTokenIsNotLogged) {
    StartChannel();
    Run("JexSDKManager.Instance:Login(LoginPlatform.QQ)");
    const char* texts[] = {
        "tok-secret",                                            // no JSON
        "null",                                                  // JSON null
        R"(["tok-secret"])",                                     // an array
        R"({"channel":"qq","openid":"o"})",                      // no token
        R"({"channel":"qq","token":"tok-secret"})",              // no openid
        R"({"openid":"o","token":"tok-secret"})",                // no channel
        R"({"channel":"qq","openid":"o","token":"tok-secret")",  // cut short
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        engine::Log::Clear();
        jexjava::JavaBridge::SendMessage("_Singleton_", "onLoginSuccess", text);
        Step(1, 0.01);
        EXPECT_TRUE(ysdk->isRequestLogining());
        EXPECT_FALSE(ysdk->isLoginSuccess());
        EXPECT_EQ(WaitingText(), YSDKImpl::kRequestingText);
        auto errors = Lines(LogType::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("Platform message onLoginSuccess failed"), std::string::npos) << errors[0];
        for (auto type : {LogType::Info, LogType::Warning, LogType::Error})
            for (const auto& line : Lines(type))
                EXPECT_EQ(line.find("tok-secret"), std::string::npos) << line;
    }
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(Tencent, WithTheTimeScaleAtZeroNoTimerAdvances) {
    StartChannel();
    Run("JexSDKManager.Instance:InitSDK()");
    Run("JexSDKManager.Instance:Login(LoginPlatform.QQ)");
    engine::Time::SetTimeScale(0);
    Step();
    Send("onLoginSuccess", R"({"channel":"qq","openid":"o","token":"t"})");
    Step(10, 1.0);
    EXPECT_EQ(TakeEvents(), (Texts{"InitSDK"}));
    engine::Time::SetTimeScale(1);
    Step();
    Step(1, 0.6);
    EXPECT_EQ(TakeEvents(), (Texts{"ShowLoginButton"}));
    Step(1, 0.5);
    EXPECT_EQ(TakeEvents(), (Texts{"LoginSucc|yyb|o|t|qq"}));
}

TEST_F(Tencent, AWakeUpLogsInWithItsAccountOrOffersToSwitchToIt) {
    StartChannel();
    // Logged out: flag "1" logs in with the account's platform.
    Send("onWakeup", R"({"platform":"wx","flag":"1"})");
    EXPECT_EQ(TakeJavaCalls(), (Texts{Y("loginWeChat()")}));
    EXPECT_EQ(WaitingText(), YSDKImpl::kRequestingText);
    EXPECT_EQ(ysdk->targetLoginPlatform(), LoginPlatform::None);
    LogInWithWeChat();

    // Logged in: flag "1" and other flags only note the platform; a text that is no JSON is ignored.
    const struct Case {
        const char* text;
        LoginPlatform target;
        bool fails;
    } notes[] = {
        {R"({"platform":"qq","flag":"1"})", LoginPlatform::QQ, false},
        {R"({"platform":"wx","flag":3})", LoginPlatform::WeChat, false},
        {"wake", LoginPlatform::WeChat, false},
        {R"({"platform":"qq"})", LoginPlatform::WeChat, true},
        {R"(["qq"])", LoginPlatform::WeChat, true},
        {R"({"platform":"qq","flag":"1"})", LoginPlatform::QQ, false},
    };
    for (const Case& c : notes) {
        SCOPED_TRACE(c.text);
        engine::Log::Clear();
        Send("onWakeup", c.text);
        EXPECT_EQ(ysdk->targetLoginPlatform(), c.target);
        EXPECT_EQ(Logged(LogType::Error, "Platform message onWakeup failed"), c.fails);
        EXPECT_EQ(Box(), nullptr);
    }
    EXPECT_EQ(TakeJavaCalls(), Texts{});

    // Flag "2": the box comes on the next frame. Cancelled, or switched by the channel itself, the
    // login buttons show.
    for (DialogState state : {DialogState::CANCEL, DialogState::CLOSE, DialogState::OK}) {
        SCOPED_TRACE(static_cast<int>(state));
        phone->switches = true;
        // Straight to the component, so that the frame after it is seen on its own.
        JexSingleton::SingletonObject()->GetComponent<YSDKCallbackMessage>()->onWakeup(
            R"({"platform":"qq","flag":"2"})");
        EXPECT_TRUE(ysdk->isNeedShowDiffAccount());
        EXPECT_EQ(Box(), nullptr);
        Step();
        EXPECT_FALSE(ysdk->isNeedShowDiffAccount());
        EXPECT_EQ(Answer(state), YSDKImpl::kDiffAccountText);
        EXPECT_EQ(TakeJavaCalls(), state == DialogState::OK ? Texts{Y("switchUser(true)")} : Texts{});
        EXPECT_TRUE(ysdk->isShowLoginButton());
        Step(1, 0.6);
        EXPECT_EQ(TakeEvents(), (Texts{"ShowLoginButton"}));
    }

    // The channel does not switch: the scripts log out and their next start logs in with the account.
    phone->switches = false;
    Send("onWakeup", R"({"platform":"qq","flag":"2"})");
    EXPECT_EQ(Answer(DialogState::OK), YSDKImpl::kDiffAccountText);
    EXPECT_EQ(TakeJavaCalls(), (Texts{Y("switchUser(true)")}));
    EXPECT_EQ(TakeEvents(), (Texts{"LogoutSucc"}));
    Run("JexSDKManager.Instance:Logout() JexSDKManager.Instance:InitSDK()");
    EXPECT_EQ(TakeJavaCalls(), (Texts{Y("logout()"), Y("loginQQ()")}));
    Step(1, 0.6);
    EXPECT_EQ(TakeEvents(), (Texts{"InitSDK"}));  // no login buttons

    // Logged out already, the switch logs in at once.
    Step(1, 3.1);
    Send("onWakeup", R"({"platform":"wx","flag":"2"})");
    EXPECT_EQ(Answer(DialogState::OK), YSDKImpl::kDiffAccountText);
    EXPECT_EQ(TakeJavaCalls(), (Texts{Y("switchUser(true)"), Y("loginWeChat()")}));
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(Tencent, APaymentThatNeedsAFreshLoginLogsOutAndTheNextStartLogsInAgain) {
    StartChannel();
    LogInWithWeChat();
    const struct Case {
        const char* what;
        std::function<void()> cause;
    } causes[] = {
        {"payNeedLogin", [] { Send("payNeedLogin", ""); }},
        {"no order", [] { Run("JexSDKManager.Instance:Pay('order-expired', '{}', '{}')"); }},
        {"empty order arguments",
         [this] {
             phone->orderArgs = std::string();
             Run("assert(JexSDKManager.Instance:GetPayOrderArgs() == '')");
         }},
        {"no order arguments",
         [this] {
             phone->orderArgs = nullptr;
             Run("assert(JexSDKManager.Instance:GetPayOrderArgs() == '')");
         }},
    };
    for (const Case& c : causes) {
        SCOPED_TRACE(c.what);
        UI::Dialog::ShowWaiting("busy");
        JexDebug::Clear();
        TakeJavaCalls();
        c.cause();
        TakeJavaCalls();
        EXPECT_EQ(WaitingText(), "<closed>");
        EXPECT_TRUE(ysdk->isNeedAutoLogin());
        ASSERT_NE(Box(), nullptr);
        EXPECT_FALSE(Box()->transform()->Find("ButtonClose")->sceneObject()->activeSelf());
        EXPECT_FALSE(Box()->transform()->Find("btn/ButtonCancel")->sceneObject()->activeSelf());
        EXPECT_EQ(JexDebug::mLines(), std::string(c.what) == "no order"
                                          ? std::deque<std::string>{"YSDK Pay:order-expired"}
                                          : std::deque<std::string>{});
        EXPECT_EQ(Answer(DialogState::CLOSE), YSDKImpl::kLoginExpiredText);
        EXPECT_EQ(TakeEvents(), (Texts{"LogoutSucc"}));
        // The scripts log out and start again: the login goes the way of the last success.
        Run("JexSDKManager.Instance:Logout() JexSDKManager.Instance:InitSDK()");
        EXPECT_FALSE(ysdk->isNeedAutoLogin());
        EXPECT_EQ(TakeJavaCalls(), (Texts{Y("logout()"), Y("loginWeChat()")}));
        Step(1, 0.6);
        EXPECT_EQ(TakeEvents(), (Texts{"InitSDK"}));
        LogInWithWeChat();
    }
}

TEST_F(Tencent, PayHandsTheOrdersUrlParamsToTheChannel) {
    StartChannel();
    const struct Case {
        const char* what;
        const char* order;
        Texts calls;
        const char* error;
    } cases[] = {
        {"url_params",
         R"({"url_params":"openid=o&pf=qq_m","id":1})",
         {Y("pay(\"openid=o&pf=qq_m\")")},
         nullptr},
        {"url_params a number", R"({"url_params":12})", {Y("pay(\"12\")")}, nullptr},
        {"an array", R"(["openid=o"])", {}, "the order record is a JSON array"},
        {"no url_params", R"({"params":"x"})", {}, "the order record has no \"url_params\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JexLuaManager::lua()->Global("_G").RawSet("order", c.order);
        std::string error = ErrorOf("JexSDKManager.Instance:Pay(order, '{}', '{}')");
        if (c.error)
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        else
            EXPECT_EQ(error, "");
        EXPECT_EQ(TakeJavaCalls(), c.calls);
        EXPECT_EQ(Box(), nullptr);
    }
    Run("assert(JexSDKManager.Instance:GetPayOrderArgs() == 'pf=desktop_m_qq&pfkey=k1')");
    EXPECT_EQ(Box(), nullptr);
}

TEST_F(Tencent, WithoutItsJavaObjectTheFlowStillRunsAndSendsNothing) {
    const struct Case {
        const char* what;
        YPhone phone;
        std::string logged;
    } cases[] = {
        {"no channel class",
         {.present = false},
         "java.lang.ClassNotFoundException: " + YClass() + " Exception caught."},
        {"instance throws",
         {.throws = true},
         "java.lang.IllegalStateException: no ysdk service Exception caught."},
    };
    StartGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        *phone = c.phone;
        InstallYPhone(phone);
        engine::Log::Clear();
        JexDebug::Clear();
        ysdk = new YSDKImpl();
        EXPECT_FALSE(ysdk->gameSDK());
        EXPECT_EQ(Lines(LogType::Info), (Texts{c.logged}));
        EXPECT_EQ(JexDebug::mLines(), (std::deque<std::string>{c.logged}));
        if (auto* old = JexSingleton::SingletonObject()->GetComponent<JexSDKManager>())
            engine::DestroyImmediate(old);
        ProbeWith(std::unique_ptr<JexSDKImpl>(ysdk));
        Run(R"LUA(
            local sdk = JexSDKManager.Instance
            sdk:InitSDK()
            sdk:Login(LoginPlatform.QQ)
            sdk:Pay("order-expired", "", "")
            assert(sdk:GetPayOrderArgs() == "")
            sdk:Logout()
        )LUA");
        EXPECT_EQ(JexSingleton::SingletonObject()->GetComponent<YSDKCallbackMessage>()->ysdkImpl, ysdk);
        EXPECT_EQ(WaitingText(), YSDKImpl::kRequestingText);
        EXPECT_EQ(Box(), nullptr);
        Step(1, 3.1);
        EXPECT_EQ(WaitingText(), "<closed>");
        for (const auto& call : TakeJavaCalls()) EXPECT_EQ(call.find("#"), std::string::npos) << call;
    }
}

TEST_F(Tencent, TheExitBoxShowsOnceAndOnlyOKQuits) {
    StartChannel();
    Run("JexSDKManager.Instance:ExitSDK() JexSDKManager.Instance:ExitSDK()");
    EXPECT_TRUE(ysdk->isShowExit());
    EXPECT_EQ(UI::Dialog::nextDialog(), nullptr);  // one box
    EXPECT_EQ(Answer(DialogState::CANCEL), "确定要退出游戏？");
    EXPECT_FALSE(ysdk->isShowExit());
    EXPECT_FALSE(engine::Application::quitRequested());
    Run("JexSDKManager.Instance:ExitSDK()");
    EXPECT_EQ(Answer(DialogState::OK), "确定要退出游戏？");
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_EQ(TakeJavaCalls(), Texts{});
}

TEST_F(Tencent, TheComponentAndTheBridgeForgetEachOtherWhenEitherGoes) {
    StartChannel();
    auto* root = JexSingleton::SingletonObject();
    // The bridge goes with a switch box open: the box's answer and the channel's messages reach no
    // adapter.
    Send("onWakeup", R"({"platform":"qq","flag":"2"})");
    ASSERT_NE(Box(), nullptr);
    engine::DestroyImmediate(JexSDKManager::Instance());
    ysdk = nullptr;
    auto* callback = root->GetComponent<YSDKCallbackMessage>();
    ASSERT_NE(callback, nullptr);
    EXPECT_EQ(callback->ysdkImpl, nullptr);
    EXPECT_EQ(Answer(DialogState::OK), YSDKImpl::kDiffAccountText);
    Send("onLoginSuccess", R"({"channel":"qq","openid":"o","token":"t"})");
    Step(1, 1.1);
    EXPECT_EQ(TakeJavaCalls(), Texts{});

    // A new bridge's adapter takes the component that is there; destroyed, the component forgets it
    // and the adapter's reference reads empty.
    auto* adapter = new YSDKImpl();
    ProbeWith(std::unique_ptr<JexSDKImpl>(adapter));
    Run("JexSDKManager.Instance:InitSDK()");
    EXPECT_EQ(root->GetComponents<YSDKCallbackMessage>().size(), 1u);
    EXPECT_EQ(callback->ysdkImpl, adapter);
    engine::DestroyImmediate(callback);
    EXPECT_EQ(adapter->callbackMessage(), nullptr);
    Run("JexSDKManager.Instance:InitSDK() JexSDKManager.Instance:Logout()");
    Step(1, 1.0);
    EXPECT_EQ(root->GetComponent<YSDKCallbackMessage>(), nullptr);
}
