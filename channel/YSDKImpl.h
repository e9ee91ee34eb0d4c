#pragma once
// The Tencent app store's adapter, where the player logs in with QQ or WeChat. It keeps a small login
// state machine that its callback component YSDKCallbackMessage steps once a frame (scaled time, so it
// stands still while the game is paused):
// - one login request at a time; an unanswered one ends after 3 s, with nothing told to the scripts;
// - a login success is reported 1 s after it arrives ("LoginSucc" with "yyb"), once until Logout();
// - a failed login, or a later InitSDK, tells the scripts "ShowLoginButton" 0.5 s later;
// - the phone waking the game with an account logs in with it, or offers to switch to it when it
//   differs from the current one;
// - a payment that needs a fresh login asks the player to log in again: the scripts hear
//   "LogoutSucc", and their next InitSDK logs in with the platform of the last success.
#include <memory>
#include <string>

#include "channel/JexSDKImpl.h"
#include "platform/engine/Object.h"
#include "platform/java/JavaObject.h"
#include "ui/DialogState.h"

namespace jex {

class YSDKCallbackMessage;

class YSDKImpl : public JexSDKImpl {
  public:
    static constexpr const char* kJavaClass = "YSDKUtil";  // in the build's channel package
    static constexpr const char* kPlatform = "yyb";
    static constexpr float kShowLoginButtonDelay = 0.5f;
    static constexpr float kLoginReportDelay = 1.0f;
    static constexpr float kRequestTimeout = 3.0f;
    static constexpr const char* kRequestingText = "正在请求登录Velmorra";
    static constexpr const char* kAutoLoginText = "正在登录Velmorra";
    static constexpr const char* kWeChatSuccessText = "微信登录成功";
    static constexpr const char* kQQSuccessText = "QQ登录成功";
    static constexpr const char* kDiffAccountText = "此账号与当前账号不一致，是否切换账号登录?";
    static constexpr const char* kLoginExpiredText = "登录过期，请重新登录";

    // Gets the channel's object from YSDKUtil's static "instance"; a failure is logged and leaves
    // it empty.
    YSDKImpl();
    // Unlinks the callback component, which may outlive the bridge on the root.
    ~YSDKImpl() override;

    // The first call adds and links the callback component and starts the channel; later ones log
    // in automatically after a relogin or a switch of account, or let the login buttons show.
    void InitSDK(engine::SceneObject* root) override;
    void ExitSDK() override;
    // One request at a time: WeChat or QQ goes to the channel, another platform only waits it out.
    void Login(LoginPlatform platform) override;
    void Logout() override;
    // Java "pay" with the order's "url_params". An order that is no JSON asks for a fresh login.
    void Pay(const std::string& orderInfo, const std::string& recharge, const std::string& roleInfo) override;
    void RoleCreate(const ChannelRoleInfo*) override {}
    void RoleEnterGame(const ChannelRoleInfo*) override {}
    void RoleUpgrade(const ChannelRoleInfo*) override {}
    // Java "getOrderArgs", unchanged; an empty answer asks for a fresh login as well.
    std::string GetPayOrderArgs() override;
    void CallCustomMethod(const std::string&, const std::vector<std::string>&) override {}
    void OnDestroy() override {}

    // The callback component's share: one frame of dt scaled seconds, and the channel's answers.
    void Update(float dt);
    // A JSON object with "channel", "openid" and "token"; another text throws ChannelError (naming
    // neither text nor token) before anything changes.
    void OnLoginSuccess(const std::string& text);
    void OnLoginFail();
    // A JSON object with "platform" and "flag"; a text that is no JSON is ignored.
    void OnWakeup(const std::string& text);
    void OnPayNeedLogin() { ShowRelogin(); }

    // "qq" QQ, "wx" WeChat, anything else None.
    static LoginPlatform PlatformOf(const std::string& channel);

    const jexjava::JavaObject& gameSDK() const { return gameSDK_; }
    YSDKCallbackMessage* callbackMessage() const;
    bool isInitSDK() const { return isInitSDK_; }
    bool isShowExit() const { return *isShowExit_; }
    bool isShowLoginButton() const { return isShowLoginButton_; }
    bool isNeedShowDiffAccount() const { return isNeedShowDiffAccount_; }
    bool isRequestLogining() const { return isRequestLogining_; }
    bool isLoginSuccess() const { return isLoginSuccess_; }
    bool isLogout() const { return isLogout_; }
    bool isNeedAutoLogin() const { return isNeedAutoLogin_; }
    LoginPlatform targetLoginPlatform() const { return targetLoginPlatform_; }
    const std::string& platform() const { return mPlatform_; }
    const std::string& openid() const { return mOpenid_; }

  private:
    void LetLoginButtonsShow();
    void AutoLogin();
    void OnSwitchClosed(DialogState state);
    void ShowRelogin();

    jexjava::JavaObject gameSDK_;
    engine::Ref<YSDKCallbackMessage> mCallbackMessage_;
    bool isInitSDK_ = false;
    // Shared with the exit box's close callback.
    std::shared_ptr<bool> isShowExit_ = std::make_shared<bool>(false);
    bool isShowLoginButton_ = false;
    float mShowLogintButtonTimer_ = 0;
    bool isNeedShowDiffAccount_ = false;
    bool isRequestLogining_ = false;
    float mRequestLoginTimer_ = 0;
    bool isLoginSuccess_ = false;
    float mLoginTimer_ = 0;
    std::string mPlatform_, mOpenid_, mToken_;
    bool isLogout_ = true;
    LoginPlatform targetLoginPlatform_ = LoginPlatform::None;
    bool isNeedAutoLogin_ = false;
    // The boxes' close callbacks hold it weakly: a box that closes after the bridge has gone (a
    // script restart) reaches no freed adapter.
    std::shared_ptr<YSDKImpl*> self_ = std::make_shared<YSDKImpl*>(this);
};

}  // namespace jex
