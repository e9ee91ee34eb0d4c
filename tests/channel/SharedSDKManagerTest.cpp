// The share manager as the scripts see it: the share class's shared instance told the content
// server's domain, shares sent with the platform's number, the answers reaching the script by the
// platform's name, the editor adapter's success at once, and a phone whose share class fails.
#include <gtest/gtest.h>

#include "channel/AndroidShareImpl.h"
#include "channel/EditorShareImpl.h"
#include "channel/SharedSDKManager.h"
#include "foundation/JexDebug.h"
#include "script/JexSingleton.h"
#include "tests/channel/PayShareFixture.h"

using namespace jex;
using engine::LogType;
using Texts = std::vector<std::string>;

namespace {

class Share : public jextest::PayShareTest {
  protected:
    Texts Made(const std::string& domain) const {
        return {"class " + ShareClass(), "new " + ShareClass() + "()", ShareClass() + ".instance()",
                ShareClass() + "#setAssetDomain(\"" + domain + "\")"};
    }
};

}  // namespace

TEST_F(Share, TheSharedInstanceIsToldTheDomainAndTheStartsShareDoesNothing) {
    WriteLocalConfig("http://cdn.example.com/game");
    StartPayGame();
    auto* share = SharedSDKManager::Instance();
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->LuaClassName(), "game.share.LuaShareManager");
    EXPECT_EQ(TakeEvents(), (Texts{"on_start"}));
    EXPECT_EQ(TakeJavaCalls(), Made("http://cdn.example.com/game"));  // no share from the start
    auto* android = dynamic_cast<AndroidShareImpl*>(share->GetShareImpl());
    ASSERT_NE(android, nullptr);

    Run(R"LUA(
        local share = SharedSDKManager.Instance
        share:Init()
        share:ShareImage(SharePlatform.QZone, "http://cdn.example.com/share/1.png")
        share:ShareWebpage(SharePlatform.WeChatMoments, "来一局", "http://example.com/invite?c=7", "好友邀请")
        share:ShareWebpage(SharePlatform.Unknown, "", "", "")
    )LUA");
    const std::string obj = ShareClass() + "#";
    EXPECT_EQ(TakeJavaCalls(),
              (Texts{obj + "shareImage(4, \"http://cdn.example.com/share/1.png\")",
                     obj + "shareWebpage(2, \"来一局\", \"http://example.com/invite?c=7\", \"好友邀请\")",
                     obj + "shareWebpage(0, \"\", \"\", \"\")"}));

    Send("ShareSuccess", "QZone");
    Send("ShareFail", "WeChatMoments");
    Run(R"(SharedSDKManager.Instance:ShareSuccess("3"))");
    EXPECT_EQ(TakeEvents(), (Texts{"ShareSuccess|QZone", "ShareFail|WeChatMoments", "ShareSuccess|3"}));
}

TEST_F(Share, AShareClassThatFailsPartWayKeepsTheObjectAsFarAsItGot) {
    const struct Case {
        const char* what;
        jextest::PayPhone phone;
        bool config;
        Texts calls;         // at the making, after the class lookup and the constructor
        const char* logged;  // the failure, or null
        bool shares;         // whether a later share reaches an object
    } cases[] = {
        {"no configuration", {}, false, {ShareClass() + ".instance()"}, nullptr, true},
        {"no shared instance", {.instanceNull = true}, true, {ShareClass() + ".instance()"}, nullptr, false},
        {"the instance throws",
         {.instanceThrows = true},
         true,
         {ShareClass() + ".instance() threw java.lang.IllegalStateException: not set up"},
         "java.lang.IllegalStateException: not set up Exception caught.",
         true},
    };
    StartPayGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(std::filesystem::path(package()) / "resources/config.json");
        if (c.config) WriteLocalConfig("http://cdn.example.com/game");
        jextest::InstallPayPhone(c.phone);
        ClearLogs();
        TakeJavaCalls();
        auto* share = SharedSDKManager::Instance();
        Texts calls = TakeJavaCalls();
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(Texts(calls.begin() + 2, calls.end()), c.calls);
        auto info = Lines(LogType::Info);
        if (c.logged) {
            EXPECT_EQ(info, (Texts{c.logged}));
            EXPECT_EQ(JexDebug::mLines(), (std::deque<std::string>{c.logged}));
        } else {
            EXPECT_TRUE(JexDebug::mLines().empty());
        }
        share->ShareImage(SharePlatform::WeChat, "u");
        EXPECT_EQ(TakeJavaCalls(), c.shares ? Texts{ShareClass() + "#shareImage(1, \"u\")"} : Texts{});
        engine::DestroyImmediate(share);
    }
}

TEST_F(Share, WithoutTheShareClassNothingIsSentAndNoAnswerComes) {
    const struct Case {
        const char* what;
        jextest::PayPhone phone;
        std::string logged;
    } cases[] = {
        {"no share class",
         {.sharePresent = false},
         "java.lang.ClassNotFoundException: " + ShareClass() + " Exception caught."},
        {"the constructor throws",
         {.shareThrows = true},
         "java.lang.IllegalStateException: no share service Exception caught."},
    };
    StartPayGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        jextest::InstallPayPhone(c.phone);
        ClearLogs();
        auto* share = SharedSDKManager::Instance();
        ExpectLoggedOnce(c.logged);
        TakeJavaCalls();
        Run(R"(SharedSDKManager.Instance:ShareImage(SharePlatform.QQ, "u"))");
        Run(R"(SharedSDKManager.Instance:ShareWebpage(SharePlatform.QQ, "t", "u", "d"))");
        EXPECT_TRUE(TakeJavaCalls().empty());
        Step(5);
        EXPECT_EQ(TakeEvents(), (Texts{"on_start"}));
        engine::DestroyImmediate(share);
    }
}

TEST_F(Share, TheEditorAdapterSucceedsAtOnceNamingThePlatform) {
    StartPayGame();
    ASSERT_NE(SharedSDKManager::Instance(), nullptr);
    TakeEvents();
    TakeJavaCalls();
    engine::Log::Clear();
    EditorShareImpl editor;
    editor.ShareImage(SharePlatform::QQ, "http://cdn.example.com/share/1.png");
    editor.ShareWebpage(SharePlatform::WeChatMoments, "t", "u", "d");
    editor.ShareImage(static_cast<SharePlatform>(9), "u");
    EXPECT_EQ(TakeEvents(), (Texts{"ShareSuccess|QQ", "ShareSuccess|WeChatMoments", "ShareSuccess|9"}));
    const std::string line = "分享功能只在手机端可用。此处返回分享成功。";
    EXPECT_EQ(Lines(LogType::Info), (Texts{line, line, line}));
    EXPECT_TRUE(TakeJavaCalls().empty());
}
