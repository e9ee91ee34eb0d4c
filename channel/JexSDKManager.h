#pragma once
// The channel bridge: the script-backed component on the persistent root (module
// "game.LuaSDKManager") through which the scripts log in, pay, report their role and leave the game.
// It owns the one channel adapter of the build and forwards each request to it; the adapter's
// callback component hands the channel's answers back through the result members below, each of
// which calls the script function of its name.
//
//   JexSDKManager::Instance()->InitSDK();          // the adapter starts; then the script's "InitSDK"
//   JexSDKManager::Instance()->LoginSucc("xiaomi", uid, session);   // the script's "LoginSucc"
//
// A build without an adapter (JEX_CHANNEL_ADAPTER=none) does nothing for the requests but InitSDK
// (the script's own "InitSDK") and GetPayOrderArgs (""). The members that take no argument or one
// string are platform messages as well, so the Java side may call them too.
#include <memory>
#include <string>
#include <vector>

#include "channel/JexSDKImpl.h"
#include "script/ScriptBehaviourBase.h"

namespace jex {

class JexSDKManager : public ScriptBehaviourBase {
    JEX_COMPONENT(JexSDKManager)
  public:
    static constexpr const char* kModule = "game.LuaSDKManager";

    JexSDKManager();

    // The bridge on the root, added when missing; null once the root has been destroyed.
    static JexSDKManager* Instance();

    // Requests of the scripts.
    void InitSDK();
    void ExitSDK();
    void Login() { Login(LoginPlatform::None); }
    void Login(LoginPlatform platform);
    void Logout();
    void Pay(const std::string& orderInfo, const std::string& recharge, const std::string& roleInfo);
    void RoleCreate(const ChannelRoleInfo* roleInfo);
    void RoleEnterGame(const ChannelRoleInfo* roleInfo);
    void RoleUpgrade(const ChannelRoleInfo* roleInfo);
    std::string GetPayOrderArgs();
    void CallCustomMethod(const std::string& method, const std::vector<std::string>& args);
    // A floating alert, with or without an adapter.
    void toastMessage(const std::string& msg);

    // Results: each calls the script function of the same name, the script table first.
    void InitSucc();
    void InitFailed();
    void LoginSucc(const std::string& platform, const std::string& sid);
    void LoginSucc(const std::string& platform, const std::string& uid, const std::string& token);
    // The script gets (platform, openid, token, channel): the channel moves to the end.
    void LoginSucc(const std::string& platform, const std::string& channel, const std::string& openid,
                   const std::string& token);
    void LoginFailed(const std::string& msg);
    void LogoutSucc();
    void LogoutFailed(const std::string& msg);
    // The script function named func, without arguments, or with the elements of args.
    void CallLuaFunction(const std::string& func);
    void CallLuaFunctionByParams(const std::string& func, const std::vector<std::string>& args);

    // The build's adapter (sdkImpl); null in a build without one.
    JexSDKImpl* GetSDKImpl() const { return sdkImpl.get(); }

  protected:
    void OnCreate() override;
    void OnDestroy() override;

    // Made once at creation and kept for the bridge's life.
    std::unique_ptr<JexSDKImpl> sdkImpl;
};

// The adapter that this build's channel bridge makes (JEX_CHANNEL_ADAPTER); null for none.
std::unique_ptr<JexSDKImpl> MakeBuildSDKImpl();

}  // namespace jex
