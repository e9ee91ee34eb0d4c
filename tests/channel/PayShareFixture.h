#pragma once
// Direct pay, share and tracking tests: the script host with pay and share modules written as a game
// writes them, and a phone whose app classes PayUtils and ShareUtil the test shapes (present or not,
// throwing when made, with or without a shared share instance).
#include <jex/build_settings.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/JexDebug.h"
#include "platform/java/JavaBridge.h"
#include "platform/java/SimpleJava.h"
#include "tests/channel/ChannelFixture.h"

namespace jextest {

// The pay manager's module: every answer is noted in `events`; "AliPayFailCallback" checks its text
// in a helper module, which raises for anything but "ok". The start tries to pay at once.
inline const char* kLuaPayManager = R"LUA(
local class = require "game.class"
local note = require "game.sdk.note"
local LuaPayManager = class("LuaPayManager")
function LuaPayManager:on_start()
    note("on_start")
    PaySDKManager.Instance:PayAli("order-from-start")
    PaySDKManager.Instance:InitSDK("wx-from-start")
end
function LuaPayManager:SetOrderID(...) note("SetOrderID", ...) end
function LuaPayManager:SetiOSOrderAndProduct(...) note("SetiOSOrderAndProduct", ...) end
function LuaPayManager:AliPayCallback(...) note("AliPayCallback", ...) end
function LuaPayManager:AliPayFailCallback(msg) note.strict(msg) end
function LuaPayManager:WeChatPayCallback(...) note("WeChatPayCallback", ...) end
function LuaPayManager:iOSPayCallback(...) note("iOSPayCallback", ...) end
function LuaPayManager:iOSPayFailCallback(msg) note.strict(msg) end
return LuaPayManager()
)LUA";

// The share manager's module; its start tries to share at once.
inline const char* kLuaShareManager = R"LUA(
local class = require "game.class"
local note = require "game.sdk.note"
local LuaShareManager = class("LuaShareManager")
function LuaShareManager:on_start()
    note("on_start")
    SharedSDKManager.Instance:ShareImage(SharePlatform.QQ, "http://cdn.example.com/start.png")
end
function LuaShareManager:ShareSuccess(...) note("ShareSuccess", ...) end
function LuaShareManager:ShareFail(...) note("ShareFail", ...) end
return LuaShareManager()
)LUA";

// What the phone's app classes do.
struct PayPhone {
    bool payPresent = true;
    bool payThrows = false;  // the PayUtils constructor throws
    bool sharePresent = true;
    bool shareThrows = false;     // the ShareUtil constructor throws
    bool instanceNull = false;    // ShareUtil.instance() answers null
    bool instanceThrows = false;  // ShareUtil.instance() throws
    bool activity = true;         // the engine's player class with its current activity
};

inline void InstallPayPhone(const PayPhone& p) {
    using namespace jexjava;
    auto side = std::make_shared<SimpleJavaSide>();
    auto nothing = [](const JavaArgs&) -> JavaValue { return nullptr; };
    if (p.activity) {
        auto player = std::make_shared<SimpleJavaClass>(kPlayerClass);
        player->StaticField(
            "currentActivity",
            JavaInstancePtr(std::make_shared<SimpleJavaObject>("com.example.jexgame.MainActivity")));
        side->Add(player);
    }
    if (p.payPresent) {
        auto cls = std::make_shared<SimpleJavaClass>(jex::build::kPayClass);
        cls->Constructor({}, [p, nothing](const JavaArgs&) -> JavaInstancePtr {
            if (p.payThrows) throw JavaException("java.lang.UnsatisfiedLinkError", "no pay library");
            auto pay = std::make_shared<SimpleJavaObject>(jex::build::kPayClass);
            const JavaParams seven(7, JavaType::String);
            pay->Method("initSDK", {JavaType::String}, nothing)
                .Method("payAli", {JavaType::String}, nothing)
                .Method("payWeChat", seven, nothing);
            return pay;
        });
        side->Add(cls);
    }
    if (p.sharePresent) {
        auto cls = std::make_shared<SimpleJavaClass>(jex::build::kShareClass);
        auto make = [nothing] {
            auto share = std::make_shared<SimpleJavaObject>(jex::build::kShareClass);
            share->Method("setAssetDomain", {JavaType::String}, nothing)
                .Method("shareWebpage", {JavaType::Int, JavaType::String, JavaType::String, JavaType::String},
                        nothing)
                .Method("shareImage", {JavaType::Int, JavaType::String}, nothing);
            return share;
        };
        cls->Constructor({}, [p, make](const JavaArgs&) -> JavaInstancePtr {
            if (p.shareThrows) throw JavaException("java.lang.IllegalStateException", "no share service");
            return make();
        });
        auto shared = make();
        cls->Static("instance", {}, [p, shared](const JavaArgs&) -> JavaValue {
            if (p.instanceThrows) throw JavaException("java.lang.IllegalStateException", "not set up");
            if (p.instanceNull) return nullptr;
            return JavaInstancePtr(shared);
        });
        side->Add(cls);
    }
    JavaBridge::Install(side);
}

class PayShareTest : public ChannelTest {
  protected:
    void SetUp() override {
        ChannelTest::SetUp();
        InstallPayPhone({});
    }

    // Starts the scripts with the pay and share modules (or others of those names).
    void StartPayGame(const std::string& pay = kLuaPayManager, const std::string& share = kLuaShareManager) {
        InstallScripts({{"main", "events = {}"},
                        {"game.class", ReadFile(JEX_SAMPLE_DIR "/scripts/game/class.lua")},
                        {"game.sdk.note", kNote},
                        {"game.pay.LuaPayManager", pay},
                        {"game.share.LuaShareManager", share}});
        StartLua();
        ASSERT_EQ(jex::JexLuaManager::Instance()->loadState(), jex::JexLuaManager::LoadState::Ready);
    }
    // The packaged configuration with the content server's domain.
    void WriteLocalConfig(const std::string& assetDomain) {
        WriteFile(std::filesystem::path(package()) / "resources/config.json",
                  R"({"m_assetDomain":")" + assetDomain + R"("})");
    }

    // Both logs emptied; then ExpectLoggedOnce: line and nothing else, on screen and in the engine's
    // information log (the channel convention for a Java object that cannot be made).
    static void ClearLogs() {
        engine::Log::Clear();
        jex::JexDebug::Clear();
    }
    static void ExpectLoggedOnce(const std::string& line) {
        EXPECT_EQ(Lines(engine::LogType::Info), (std::vector<std::string>{line}));
        EXPECT_EQ(jex::JexDebug::mLines(), (std::deque<std::string>{line}));
    }

    static std::string PayClass() { return jex::build::kPayClass; }
    static std::string ShareClass() { return jex::build::kShareClass; }
};

}  // namespace jextest
