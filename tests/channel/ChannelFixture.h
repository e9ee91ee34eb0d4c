#pragma once
// Channel tests: the script host with the sample's class helper and a bridge module written as a game
// writes it, the sample's UI base for the alerts, and a phone whose channel class MiGameSdk the test
// shapes (present or not, throwing when made).
#include <memory>
#include <string>
#include <vector>

#include "channel/ChannelConventions.h"
#include "channel/JexSDKManager.h"
#include "channel/XiaomiImpl.h"
#include "platform/java/JavaBridge.h"
#include "platform/java/SimpleJava.h"
#include "script/JexSingleton.h"
#include "tests/script/ScriptHostFixture.h"
#include "tests/ui/UIBaseFixture.h"
#include "ui/Dialog.h"

namespace jextest {

// The bridge's module: a class whose instance notes every result in the global list `events`, its
// arguments joined by "|". Its helpers live in a module of their own, which a failing result reaches.
inline const char* kLuaSDKManager = R"LUA(
local class = require "game.class"
local note = require "game.sdk.note"
local LuaSDKManager = class("LuaSDKManager")
function LuaSDKManager:on_start() note("on_start") end
function LuaSDKManager:on_destroy() note("on_destroy") end
function LuaSDKManager:InitSDK(...) note("InitSDK", ...) end
function LuaSDKManager:InitSucc(...) note("InitSucc", ...) end
function LuaSDKManager:InitFailed(...) note("InitFailed", ...) end
function LuaSDKManager:LoginSucc(...) note("LoginSucc", ...) end
function LuaSDKManager:LoginFailed(...) note("LoginFailed", ...) end
function LuaSDKManager:LogoutSucc(...) note("LogoutSucc", ...) end
function LuaSDKManager:LogoutFailed(...) note("LogoutFailed", ...) end
function LuaSDKManager:ShowLoginButton(...) note("ShowLoginButton", ...) end
function LuaSDKManager:Rewards(...) note("Rewards", ...) end
function LuaSDKManager:Broken(...) note.strict(...) end
return LuaSDKManager()
)LUA";

inline const char* kNote = R"LUA(
local note = {}
local function record(name, ...)
    local parts = { name }
    for i = 1, select("#", ...) do parts[#parts + 1] = tostring((select(i, ...))) end
    events[#events + 1] = table.concat(parts, "|")
end
function note.strict(value)
    if value ~= "ok" then error("refused " .. tostring(value)) end
    record("strict", value)
end
return setmetatable(note, { __call = function(_, ...) record(...) end })
)LUA";

// What the phone's channel class does.
struct MiPhone {
    bool present = true;
    bool throws = false;  // its constructor throws
};

inline std::string MiClass() {
    return jex::ChannelClassName(jex::XiaomiImpl::kJavaClass);
}

inline void InstallMiPhone(const MiPhone& p) {
    using namespace jexjava;
    auto side = std::make_shared<SimpleJavaSide>();
    if (p.present) {
        auto cls = std::make_shared<SimpleJavaClass>(MiClass());
        cls->Constructor({}, [p](const JavaArgs&) -> JavaInstancePtr {
            if (p.throws) throw JavaException("java.lang.IllegalStateException", "no channel service");
            auto sdk = std::make_shared<SimpleJavaObject>(MiClass());
            auto nothing = [](const JavaArgs&) -> JavaValue { return nullptr; };
            sdk->Method("login", {}, nothing)
                .Method("pay", {JavaType::String, JavaType::Int}, nothing)
                .Method("exit", {}, nothing);
            return sdk;
        });
        side->Add(cls);
    }
    JavaBridge::Install(side);
}

// A bridge whose adapter the test chooses (none, or one of its own) in place of the build's.
class ProbeBridge : public jex::JexSDKManager {
    JEX_COMPONENT(ProbeBridge)
  public:
    static inline std::unique_ptr<jex::JexSDKImpl> next;

  protected:
    void OnCreate() override;
};

class ChannelTest : public UIBaseTestOf<ScriptHostTest> {
  protected:
    using Texts = std::vector<std::string>;

    void SetUp() override {
        UIBaseTestOf::SetUp();
        InstallMiPhone({});
    }

    // Starts the scripts with the bridge's module (or another one of that name).
    void StartGame(const std::string& main = "events = {}", const std::string& module = kLuaSDKManager) {
        InstallScripts({{"main", main},
                        {"game.class", ReadFile(JEX_SAMPLE_DIR "/scripts/game/class.lua")},
                        {"game.sdk.note", kNote},
                        {"game.LuaSDKManager", module}});
        StartLua();
        ASSERT_EQ(jex::JexLuaManager::Instance()->loadState(), jex::JexLuaManager::LoadState::Ready);
    }

    static void Run(const std::string& code) {
        auto r = jex::JexLuaManager::lua()->TryDoString(code);
        ASSERT_TRUE(r.ok()) << r.error.message;
    }
    // The error that code raises, or "" when it runs.
    static std::string ErrorOf(const std::string& code) {
        auto r = jex::JexLuaManager::lua()->TryDoString(code);
        return r.ok() ? "" : r.error.message;
    }
    // The calls into the Java side since the last look, and the list starts empty again.
    static Texts TakeJavaCalls() {
        auto calls = jexjava::JavaBridge::CallTexts();
        jexjava::JavaBridge::ClearCalls();
        return calls;
    }
    static std::string AlertText() {
        auto* a = jex::UI::Dialog::currentAlert();
        return a ? a->sceneObject()->GetComponentInChildren<engine::Text>()->text() : "";
    }
    // The bridge on the root with the given adapter, made before any script reads Instance.
    static jex::JexSDKManager* ProbeWith(std::unique_ptr<jex::JexSDKImpl> adapter) {
        ProbeBridge::next = std::move(adapter);
        auto* b = jex::JexSingleton::SingletonObject()->AddComponent<ProbeBridge>();
        EXPECT_EQ(jex::JexSDKManager::Instance(), b);
        return b;
    }
    static void Send(const std::string& method, const std::string& text) {
        jexjava::JavaBridge::SendMessage("_Singleton_", method, text);
        Step();
    }
};

}  // namespace jextest
