// The channel bridge as the scripts see it: requests forwarded to the build's adapter (or to none),
// results calling the bridge module's functions by name, platform messages to the bridge, the role
// record, and the order of the adapter's and the script's destruction.
#include <gtest/gtest.h>

#include <jex/build_settings.h>

#include "channel/EditorSDKImpl.h"
#include "channel/XiaomiMessageCallback.h"
#include "channel/YSDKImpl.h"
#include "foundation/JexDebug.h"
#include "platform/engine/Engine.h"
#include "script/JexSingleton.h"
#include "tests/channel/ChannelFixture.h"

using namespace jex;
using engine::LogType;
using Texts = std::vector<std::string>;

namespace {

// The scripts' main: the list of events and the adapter's way into it.
const char* kMain = R"LUA(
events = {}
function adapter_note(text) events[#events + 1] = "adapter:" .. text end
)LUA";

// An adapter that notes each request in the scripts' own list of events, so that one list shows the
// adapter's and the script's calls in the order they ran.
class Recorder : public JexSDKImpl {
  public:
    // The function is looked up in the Lua state at each call, so the scripts' main has to have
    // run before the recorder is given a request.
    static void Add(const std::string& text) { JexLuaManager::lua()->Global("adapter_note").Call(text); }
    // A null record and an absent friend list both print as nil, which keeps an absent list apart
    // from an empty one.
    static std::string Role(const ChannelRoleInfo* r) {
        if (!r) return "nil";
        return r->serverName + "," + r->serverID + "," + r->gameRoleName + "," + r->gameRoleLevel + "," +
               r->friendlist.value_or("nil");
    }
    void InitSDK(engine::SceneObject* root) override { Add("InitSDK " + (root ? root->name() : "null")); }
    void ExitSDK() override { Add("ExitSDK"); }
    // The platform is noted as its number: Login without an argument arrives as 0, WeChat as 3 and
    // Facebook as 5.
    void Login(LoginPlatform p) override { Add("Login " + std::to_string(static_cast<int>(p))); }
    void Logout() override { Add("Logout"); }
    void Pay(const std::string& o, const std::string& g, const std::string& r) override {
        Add("Pay " + o + " " + g + " " + r);
    }
    void RoleCreate(const ChannelRoleInfo* r) override { Add("RoleCreate " + Role(r)); }
    void RoleEnterGame(const ChannelRoleInfo* r) override { Add("RoleEnterGame " + Role(r)); }
    void RoleUpgrade(const ChannelRoleInfo* r) override { Add("RoleUpgrade " + Role(r)); }
    // This one is returned and not noted, so it appears in the events only when the script itself
    // appends what it got.
    std::string GetPayOrderArgs() override { return "order-args"; }
    void CallCustomMethod(const std::string& m, const std::vector<std::string>& args) override {
        std::string text = "CallCustomMethod " + m;
        // The brackets make an empty argument visible: "exit []" is one empty text, where no
        // arguments would give just "exit".
        for (auto& a : args) text += " [" + a + "]";
        Add(text);
    }
    // This note also goes through Lua, so the script state must still be usable when the adapter
    // is destroyed.
    void OnDestroy() override { Add("OnDestroy"); }
};

using Bridge = jextest::ChannelTest;

}  // namespace

TEST_F(Bridge, EveryRequestReachesTheAdapterAsTheScriptMadeIt) {
    StartGame(kMain);
    // The probe has to be on the root before any script reads JexSDKManager.Instance; otherwise
    // the bridge would be made with the build's own adapter. Making it also runs the module's
    // on_start, the first event below.
    ProbeWith(std::make_unique<Recorder>());
    // One role record is changed and passed again. The recorder turns it into text during each
    // call, so the friend list set after RoleCreate does not show in the first note.
    Run(R"LUA(
        local sdk = JexSDKManager.Instance
        sdk:InitSDK()
        sdk:Login()
        sdk:Login(LoginPlatform.WeChat)
        sdk:Login(LoginPlatform.Facebook)
        sdk:Logout()
        sdk:Pay('{"order_id":"o-1"}', '{"rmb":6}', '{"role":"r"}')
        local role = ChannelRoleInfo()
        role.serverName, role.serverID, role.gameRoleName, role.gameRoleLevel = "东区", "s7", "Ada", "12"
        sdk:RoleCreate(role)
        role.friendlist = "f1,f2"
        sdk:RoleEnterGame(role)
        sdk:RoleUpgrade(nil)
        sdk:CallCustomMethod("exit", {""})
        sdk:CallCustomMethod("tsly_setPurchase", {"a", 2, 6.5})
        events[#events + 1] = "args " .. sdk:GetPayOrderArgs()
        sdk:ExitSDK()
    )LUA");
    // InitSDK is the request heard twice, by the adapter first and then by the module's function
    // of the same name. Numbers in the custom method's table arrive as text, 2 as "2" and 6.5 as
    // "6.5".
    EXPECT_EQ(TakeEvents(),
              (Texts{"on_start", "adapter:InitSDK _Singleton_", "InitSDK", "adapter:Login 0",
                     "adapter:Login 3", "adapter:Login 5", "adapter:Logout",
                     R"(adapter:Pay {"order_id":"o-1"} {"rmb":6} {"role":"r"})",
                     "adapter:RoleCreate 东区,s7,Ada,12,nil", "adapter:RoleEnterGame 东区,s7,Ada,12,f1,f2",
                     "adapter:RoleUpgrade nil", "adapter:CallCustomMethod exit []",
                     "adapter:CallCustomMethod tsly_setPurchase [a] [2] [6.5]", "args order-args",
                     "adapter:ExitSDK"}));
    // The recorder stands in place of the build's adapter, so nothing touches the phone's channel
    // class that the fixture installed.
    EXPECT_TRUE(TakeJavaCalls().empty());

    // The root goes: the adapter hears of it before the script's on_destroy.
    engine::DestroyImmediate(JexSingleton::SingletonObject());
    EXPECT_EQ(TakeEvents(), (Texts{"adapter:OnDestroy", "on_destroy"}));
}

TEST_F(Bridge, WithoutAnAdapterOnlyTheScriptsOwnInitSDKAndTheAlertRemain) {
    StartGame(kMain);
    ProbeWith(nullptr);
    // The nil record and the pay text that is not JSON raise no error, since there is no adapter
    // to read them.
    Run(R"LUA(
        local sdk = JexSDKManager.Instance
        sdk:InitSDK()
        sdk:Login()
        sdk:Login(LoginPlatform.QQ)
        sdk:Logout()
        sdk:Pay("[1]", "not json", "")
        sdk:RoleCreate(ChannelRoleInfo())
        sdk:RoleEnterGame(nil)
        sdk:RoleUpgrade(ChannelRoleInfo())
        sdk:CallCustomMethod("exit", {""})
        sdk:ExitSDK()
        events[#events + 1] = "args [" .. sdk:GetPayOrderArgs() .. "]"
        sdk:toastMessage("网络连接中断")
    )LUA");
    // GetPayOrderArgs gives an empty text and not nil; joining nil to the brackets would have
    // raised an error in the script.
    EXPECT_EQ(TakeEvents(), (Texts{"on_start", "InitSDK", "args []"}));
    EXPECT_TRUE(TakeJavaCalls().empty());
    EXPECT_EQ(JexSingleton::SingletonObject()->GetComponent<XiaomiMessageCallback>(), nullptr);
    EXPECT_EQ(AlertText(), "网络连接中断");
    engine::DestroyImmediate(JexSingleton::SingletonObject());
    // The module still hears of the root's destruction, as that does not depend on an adapter.
    EXPECT_EQ(TakeEvents(), (Texts{"on_destroy"}));
}

TEST_F(Bridge, ResultsCallTheModulesFunctionsByName) {
    StartGame(kMain);
    // No probe is placed here, so the first read of Instance makes the bridge with whatever
    // adapter the build names. The results do not pass through that adapter but go straight to the
    // module.
    Run(R"LUA(
        local sdk = JexSDKManager.Instance
        sdk:InitSucc()
        sdk:InitFailed()
        sdk:LoginSucc("huawei", "whole-text")
        sdk:LoginSucc("meizu", "u-1", "sess-1")
        sdk:LoginSucc("yyb", "qq", "open-1", "tok-1")
        sdk:LoginFailed("取消登录")
        sdk:LogoutSucc()
        sdk:LogoutFailed("busy")
        sdk:CallLuaFunction("ShowLoginButton")
        sdk:CallLuaFunction("NoSuchFunction")
        sdk:CallLuaFunctionByParams("Rewards", {"gold", "10"})
        sdk:CallLuaFunctionByParams("Rewards", {})
        sdk:CallLuaFunctionByParams("Broken", {"ok"})
        sdk:CallLuaFunctionByParams("Broken", {"bad"})
        events[#events + 1] = "still running"
    )LUA");
    // LoginSucc with four texts changes their order: "yyb", "qq", "open-1", "tok-1" reaches the
    // module as yyb, open-1, tok-1, qq, with the second text moved to the end. An empty parameter
    // table calls the function with no arguments, hence the bare "Rewards".
    EXPECT_EQ(TakeEvents(),
              (Texts{"on_start", "InitSucc", "InitFailed", "LoginSucc|huawei|whole-text",
                     "LoginSucc|meizu|u-1|sess-1", "LoginSucc|yyb|open-1|tok-1|qq", "LoginFailed|取消登录",
                     "LogoutSucc", "LogoutFailed|busy", "ShowLoginButton", "Rewards|gold|10", "Rewards",
                     "strict|ok", "still running"}));
    // The failing one is a warning with the stack down into the helper's module.
    auto warnings = Lines(LogType::Warning);
    // Exactly one warning means that NoSuchFunction was passed over silently. The error in Broken
    // stays inside the bridge, so the script that called it goes on to "still running".
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("refused bad"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("game/sdk/note.lua"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("game/LuaSDKManager.lua"), std::string::npos) << warnings[0];
}

TEST_F(Bridge, TheJavaSideReachesTheMembersThatTakeOneStringOrNothing) {
    StartGame(kMain);
    // The bridge has to be on the root before the messages are sent, or they would find no
    // receiver. Taking the events next clears away the on_start that making it caused.
    JexSDKManager::Instance();
    TakeEvents();
    // A member without parameters is called and the text dropped, as with InitSucc; a member of
    // one string gets the text. LoginSucc exists only with more texts than a message can carry.
    for (auto [method, text] : std::vector<std::pair<const char*, const char*>>{
             {"InitSucc", "ignored"},
             {"LoginFailed", "账号异常"},
             {"LogoutSucc", ""},
             {"LogoutFailed", "x"},
             {"CallLuaFunction", "ShowLoginButton"},
             {"toastMessage", "欢迎回来"},
             {"LoginSucc", "a"},  // no member of one string or none: no receiver
             {"Pay", "a"},        // likewise
             {"on_start", ""}})   // a script function, not a member
        jexjava::JavaBridge::SendMessage("_Singleton_", method, text);
    EXPECT_TRUE(TakeEvents().empty());  // delivered in the next frame
    Step();
    // The calls come in the order the messages were sent, and the on_start message adds nothing
    // although the module has a function of that name.
    EXPECT_EQ(TakeEvents(),
              (Texts{"InitSucc", "LoginFailed|账号异常", "LogoutSucc", "LogoutFailed|x", "ShowLoginButton"}));
    EXPECT_EQ(AlertText(), "欢迎回来");
    EXPECT_TRUE(Logged(LogType::Warning, "Platform message LoginSucc has no receiver on _Singleton_"));
    EXPECT_TRUE(Logged(LogType::Warning, "Platform message Pay has no receiver on _Singleton_"));
}

TEST_F(Bridge, ARoleRecordStartsWithTwelveEmptyTextsAndFiveAbsentOnes) {
    StartGame(kMain);
    // The names are listed with the twelve plain texts first and the five optional ones after
    // them, because the checks below tell the two groups apart by position alone.
    Run(R"LUA(
        local names = {"serverName", "serverID", "gameRoleName", "gameRoleID", "gameRoleBalance", "vipLevel",
            "gameRoleLevel", "partyName", "roleCreateTime", "gameRoleGender", "gameRolePower", "partyId",
            "professionId", "profession", "partyRoleId", "partyRoleName", "friendlist"}
        local role = ChannelRoleInfo.New()
        for _, n in ipairs(names) do events[#events + 1] = n .. "=" .. tostring(role[n]) end
        role.profession = "法师"
        role.profession = nil
        role.partyId = "p-9"
        events[#events + 1] = tostring(role.profession) .. " " .. role.partyId
    )LUA");
    auto events = TakeEvents();
    // Seventeen fields give one line each, and the last line shows the assignments.
    ASSERT_EQ(events.size(), 18u);
    // An empty text leaves nothing after the equals sign, so the line ends with it.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(events[i].back(), '=') << events[i];
    for (int i = 12; i < 17; ++i) EXPECT_NE(events[i].find("=nil"), std::string::npos) << events[i];
    // Assigning nil makes an optional field absent again and leaves the other fields as they are.
    EXPECT_EQ(events[17], "nil p-9");
}

TEST_F(Bridge, TheAdapterIsThereForAModuleThatStartsTheChannelFromItsOnStart) {
    // This module asks for Instance while the bridge is still being made. The adapter must
    // therefore be in place before on_start runs, and Instance must already give this bridge, not
    // make another.
    StartGame("events = {}", R"LUA(
        local class = require "game.class"
        local Eager = class("EagerSDKManager")
        function Eager:on_start() JexSDKManager.Instance:InitSDK() end
        function Eager:InitSDK() events[#events + 1] = "InitSDK" end
        return Eager()
    )LUA");
    // Calls made while the scripts started are dropped, so the list below holds only what making
    // the bridge causes.
    TakeJavaCalls();
    JexSDKManager::Instance();
    EXPECT_EQ(TakeEvents(), (Texts{"InitSDK"}));
    // InitSDK alone finds the channel class, makes one object of it and calls its login; the
    // script never asked for Login. These calls are the Xiaomi adapter's, so the expectation
    // belongs to a build that names it.
    EXPECT_EQ(TakeJavaCalls(), (Texts{"class " + jextest::MiClass(), "new " + jextest::MiClass() + "()",
                                      jextest::MiClass() + "#login()"}));
}

TEST(ChannelBuild, TheBridgeMakesTheAdapterThatTheBuildNames) {
    auto adapter = MakeBuildSDKImpl();
    // Wrapping the constant in a string_view compares the characters, where two plain C strings
    // would compare by address. A build that names neither adapter gets null, the state that
    // ProbeWith(nullptr) sets up above.
    if (std::string_view(build::kChannelAdapter) == "xiaomi")
        EXPECT_NE(dynamic_cast<XiaomiImpl*>(adapter.get()), nullptr);
    else if (std::string_view(build::kChannelAdapter) == "ysdk")
        EXPECT_NE(dynamic_cast<YSDKImpl*>(adapter.get()), nullptr);
    else
        EXPECT_EQ(adapter, nullptr);
}
