/*
 * Runs the channel's login as a state machine of flags and timers. Calls and platform messages set
 * the flags; Update, stepped by YSDKCallbackMessage, acts on them when a delay has passed. A login
 * goes from Login through the Java object to OnLoginSuccess and, after a wait, to the bridge's
 * LoginSucc. isLogout_ tells whether a new login may still be reported. The first InitSDK needs a
 * root, since the component added there supplies the frames.
 */
#include "channel/YSDKImpl.h"

#include <fmt/format.h>

#include "channel/ChannelConventions.h"
#include "channel/JexSDKManager.h"
#include "channel/YSDKCallbackMessage.h"
#include "foundation/JexDebug.h"
#include "platform/java/JavaClass.h"
#include "ui/Dialog.h"

namespace jex {

namespace {
JexSDKManager* Bridge() {
    return JexSDKManager::Instance();
}
}  // namespace

// The Java object is fetched once here, not in InitSDK, so a restart by the scripts keeps it.
YSDKImpl::YSDKImpl() {
    gameSDK_ = MakeJavaObject([] {
        return jexjava::JavaClass(ChannelClassName(kJavaClass)).CallStatic<jexjava::JavaObject>("instance");
    });
}

YSDKImpl::~YSDKImpl() {
    // The component can outlive the adapter and would step a destroyed object on its next frame.
    // The comparison leaves alone a link that another adapter has taken over.
    if (YSDKCallbackMessage* c = mCallbackMessage_.get(); c && c->ysdkImpl == this) c->ysdkImpl = nullptr;
}

YSDKCallbackMessage* YSDKImpl::callbackMessage() const {
    return mCallbackMessage_.get();
}

LoginPlatform YSDKImpl::PlatformOf(const std::string& channel) {
    if (channel == "qq") return LoginPlatform::QQ;
    if (channel == "wx") return LoginPlatform::WeChat;
    return LoginPlatform::None;
}

void YSDKImpl::InitSDK(engine::SceneObject* root) {
    // The first call sets the channel up; later ones are restarts that only choose between an
    // automatic login and the login buttons.
    if (!isInitSDK_) {
        isInitSDK_ = true;
        if (root) {
            AddCallbackOnce<YSDKCallbackMessage>(root);
            mCallbackMessage_ = root->GetComponent<YSDKCallbackMessage>();
            mCallbackMessage_->ysdkImpl = this;
        }
        // Called after the link is made, so that a message sent during the start reaches this
        // adapter.
        if (gameSDK_) gameSDK_.Call("initSDK");
        return;
    }
    if (isNeedAutoLogin_) {
        isNeedAutoLogin_ = false;
        AutoLogin();
    } else {
        LetLoginButtonsShow();
    }
}

void YSDKImpl::ExitSDK() {
    ShowExitBox(isShowExit_);
}

void YSDKImpl::Login(LoginPlatform platform) {
    // A second request while one is open is ignored, which also keeps it from extending the
    // time-out.
    if (isRequestLogining_) return;
    isRequestLogining_ = true;
    isLoginSuccess_ = false;
    mRequestLoginTimer_ = 0;
    UI::Dialog::ShowWaiting(kRequestingText);
    // The overlay is already up by now; without a Java object, Update takes it down when the
    // request times out.
    if (!gameSDK_) return;
    if (platform == LoginPlatform::WeChat)
        gameSDK_.Call("loginWeChat");
    else if (platform == LoginPlatform::QQ)
        gameSDK_.Call("loginQQ");
    // Any other platform has no login of this channel: the request ends by its time-out.
}

void YSDKImpl::Logout() {
    // Lets OnLoginSuccess accept a login again, and is set even when there is no Java object to
    // call.
    isLogout_ = true;
    if (gameSDK_) gameSDK_.Call("logout");
}

void YSDKImpl::Pay(const std::string& orderInfo, const std::string&, const std::string&) {
    if (!gameSDK_) return;
    auto order = ParseJsonText(orderInfo);
    if (!order) {
        // The server handed out no order: the login behind it has run out.
        ShowRelogin();
        JexDebug::Log("YSDK Pay:" + orderInfo);
        return;
    }
    constexpr const char* kWhat = "the order record";
    gameSDK_.Call("pay", TextAt(RequireObject(*order, kWhat), "url_params", kWhat));
}

std::string YSDKImpl::GetPayOrderArgs() {
    if (!gameSDK_) return "";
    auto args = gameSDK_.Call<std::string>("getOrderArgs");
    // Empty arguments count as an expired login. The caller still receives the empty text, besides
    // the box shown to the player.
    if (args.empty()) ShowRelogin();
    return args;
}

void YSDKImpl::Update(float dt) {
    // The delay runs from the latest LetLoginButtonsShow, which sets the timer back to zero;
    // AutoLogin clears the flag and so cancels the buttons.
    if (isShowLoginButton_) {
        mShowLogintButtonTimer_ += dt;
        if (mShowLogintButtonTimer_ > kShowLoginButtonDelay) {
            isShowLoginButton_ = false;
            mShowLogintButtonTimer_ = 0;
            if (JexSDKManager* bridge = Bridge()) bridge->CallLuaFunction("ShowLoginButton");
        }
    }
    if (isNeedShowDiffAccount_) {
        isNeedShowDiffAccount_ = false;
        // Cleared ahead of the report step below, so a login still waiting is not reported in the
        // frame that opens the box.
        isLoginSuccess_ = false;
        UI::Dialog::CloseWaiting();
        // The box may close after the adapter is gone; the weak pointer then fails to lock and the
        // answer is dropped.
        std::weak_ptr<YSDKImpl*> self = self_;
        UI::Dialog::ShowMessage(kDiffAccountText, [self](UIDialogView*, DialogState state) {
            if (auto alive = self.lock()) (*alive)->OnSwitchClosed(state);
        });
    }
    if (isLoginSuccess_) {
        // Until the delay is over, another success message replaces the stored values and restarts
        // the wait. Once isLogout_ falls, OnLoginSuccess ignores further ones.
        mLoginTimer_ += dt;
        if (mLoginTimer_ > kLoginReportDelay) {
            isLoginSuccess_ = false;
            isLogout_ = false;
            if (mPlatform_ == "wx")
                UI::Dialog::Alert(kWeChatSuccessText);
            else if (mPlatform_ == "qq")
                UI::Dialog::Alert(kQQSuccessText);
            UI::Dialog::CloseWaiting();
            if (JexSDKManager* bridge = Bridge()) bridge->LoginSucc(kPlatform, mPlatform_, mOpenid_, mToken_);
        }
    }
    if (isRequestLogining_) {
        mRequestLoginTimer_ += dt;
        // Makes Login usable again when no answer came. Java is not told, so a success that
        // arrives late is still accepted.
        if (mRequestLoginTimer_ > kRequestTimeout) {
            isRequestLogining_ = false;
            UI::Dialog::CloseWaiting();
        }
    }
}

void YSDKImpl::OnLoginSuccess(const std::string& text) {
    constexpr const char* kWhat = "onLoginSuccess's text";
    const nlohmann::json login = RequireMessageObject(text, kWhat);
    // All three fields are read before the isLogout_ test, so a malformed text throws even when
    // the login would be ignored.
    std::string channel = TextAt(login, "channel", kWhat);
    std::string openid = TextAt(login, "openid", kWhat);
    std::string token = TextAt(login, "token", kWhat);
    if (!isLogout_) return;  // a login has been reported already
    // Remembered for AutoLogin: after a "wx" login, a restart for an expired login asks for WeChat
    // again.
    targetLoginPlatform_ = PlatformOf(channel);
    isRequestLogining_ = false;
    UI::Dialog::ShowWaiting();
    isLoginSuccess_ = true;
    mLoginTimer_ = 0;
    mPlatform_ = std::move(channel);
    mOpenid_ = std::move(openid);
    mToken_ = std::move(token);
}

void YSDKImpl::OnLoginFail() {
    UI::Dialog::CloseWaiting();
    isRequestLogining_ = false;
    isLoginSuccess_ = false;
    LetLoginButtonsShow();
}

void YSDKImpl::OnWakeup(const std::string& text) {
    constexpr const char* kWhat = "onWakeup's text";
    auto v = ParseJsonText(text);
    if (!v) return;
    const auto& wakeup = RequireObject(*v, kWhat);
    std::string platform = TextAt(wakeup, "platform", kWhat);
    std::string flag = TextAt(wakeup, "flag", kWhat);
    targetLoginPlatform_ = PlatformOf(platform);
    // With platform "qq" and flag "1", the bridge is asked for a QQ login, provided none is in use
    // or waiting to be reported. Flag "2" leaves the question about the other account to the next
    // Update. Any other flag only stores the platform.
    if (flag == "1") {
        if (isLogout_ && !isLoginSuccess_) AutoLogin();
    } else if (flag == "2") {
        isNeedShowDiffAccount_ = true;
    }
}

void YSDKImpl::LetLoginButtonsShow() {
    isShowLoginButton_ = true;
    mShowLogintButtonTimer_ = 0;
}

// Uses up the platform stored by the last login success or wake-up: a second call without a new
// message starts no login. Either way it cancels pending login buttons.
void YSDKImpl::AutoLogin() {
    if (targetLoginPlatform_ == LoginPlatform::WeChat || targetLoginPlatform_ == LoginPlatform::QQ) {
        UI::Dialog::ShowWaiting(kAutoLoginText);
        if (JexSDKManager* bridge = Bridge()) bridge->Login(targetLoginPlatform_);
    }
    targetLoginPlatform_ = LoginPlatform::None;
    isShowLoginButton_ = false;
}

void YSDKImpl::OnSwitchClosed(DialogState state) {
    if (state == DialogState::OK) {
        // A false result, or no Java object, means the switch has to be done here: by a login at
        // once if none is in use, otherwise by way of a logout.
        bool switched = gameSDK_ && gameSDK_.Call<bool>("switchUser", true);
        if (!switched) {
            if (isLogout_) {
                AutoLogin();
            } else {
                // The scripts log out and start again; their next InitSDK logs in automatically.
                isNeedAutoLogin_ = true;
                if (JexSDKManager* bridge = Bridge()) bridge->LogoutSucc();
            }
            return;
        }
    }
    // Reached when the player declined and also when Java took over the switch.
    LetLoginButtonsShow();
}

void YSDKImpl::ShowRelogin() {
    // Set before the box opens, so it is ready for the InitSDK that follows the logout.
    isNeedAutoLogin_ = true;
    UI::Dialog::CloseWaiting();
    UI::Dialog::ShowMessage(
        kLoginExpiredText,
        [](UIDialogView*, DialogState) {
            // Runs whatever state the box closes in. It captures nothing of the adapter, so it
            // needs no weak pointer.
            if (JexSDKManager* bridge = Bridge()) bridge->LogoutSucc();
        },
        false, false);
}

}  // namespace jex
