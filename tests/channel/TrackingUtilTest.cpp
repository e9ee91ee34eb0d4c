// The scripts' reports to the attribution service: each passed on unchanged, the service started
// with the engine's current activity as the application's context, and no start without one.
#include <gtest/gtest.h>

#include "foundation/JexDebug.h"
#include "platform/sdk/Attribution.h"
#include "tests/channel/PayShareFixture.h"

using namespace jex;
using engine::LogType;
using jexsdk::Attribution;
using Texts = std::vector<std::string>;

namespace {
class Tracking : public jextest::PayShareTest {};
}  // namespace

TEST_F(Tracking, EveryReportReachesTheServiceUnchanged) {
    StartPayGame();
    Run(R"LUA(
        TrackingUtil.setPrintLog(true)
        TrackingUtil.initTracking("ak-test-1", "xiaomi")
        TrackingUtil.register("player-1")
        TrackingUtil.login("player-1")
        TrackingUtil.login("")
        TrackingUtil.setryzfStart("t-9", "alipay", "CNY", 6)
        TrackingUtil.setryzf("t-9", "alipay", "CNY", 6.5)
        TrackingUtil.setEvent("tutorial_done", { step = "7", chapter = "一" })
        TrackingUtil.setEvent("open", {})
        TrackingUtil.setProfile({ level = "12", vip = "0" })
        events[#events + 1] = TrackingUtil.getDeviceId()
    )LUA");
    const auto& r = Attribution::record();
    EXPECT_EQ(r.initCount, 1);
    EXPECT_EQ(r.appKey, "ak-test-1");
    EXPECT_EQ(r.channelId, "xiaomi");
    EXPECT_EQ(r.context.className(), "com.example.jexgame.MainActivity");
    EXPECT_EQ(r.registrations, (Texts{"player-1"}));
    EXPECT_EQ(r.logins, (Texts{"player-1", ""}));
    EXPECT_EQ(r.payments, (std::vector<Attribution::Payment>{{false, "t-9", "alipay", "CNY", 6.0f},
                                                             {true, "t-9", "alipay", "CNY", 6.5f}}));
    EXPECT_EQ(r.events, (std::vector<Attribution::Event>{
                            {"tutorial_done", {{"step", "7"}, {"chapter", "一"}}}, {"open", {}}}));
    EXPECT_EQ(r.profile, (Attribution::Params{{"level", "12"}, {"vip", "0"}}));
    EXPECT_TRUE(r.printLog);
    EXPECT_EQ(TakeEvents(), (Texts{Attribution::GetDeviceId()}));
    EXPECT_FALSE(Attribution::GetDeviceId().empty());
    // The app key is the scripts' to hold: nothing logs it.
    for (auto type : {LogType::Info, LogType::Warning, LogType::Error})
        for (const auto& line : Lines(type)) EXPECT_EQ(line.find("ak-test-1"), std::string::npos) << line;

    Run("TrackingUtil.setPrintLog(false)");
    EXPECT_FALSE(r.printLog);
    EXPECT_NE(ErrorOf(R"(TrackingUtil.setEvent("e", { step = {} }))"), "");
}

TEST_F(Tracking, WithoutAnActivityTheServiceIsNotStarted) {
    jextest::InstallPayPhone({.activity = false});
    StartPayGame();
    engine::Log::Clear();
    JexDebug::Clear();
    Run(R"(TrackingUtil.initTracking("ak-test-1", "xiaomi"))");
    EXPECT_EQ(Attribution::record().initCount, 0);
    const std::string logged =
        std::string("java.lang.ClassNotFoundException: ") + jexjava::kPlayerClass + " Exception caught.";
    EXPECT_EQ(Lines(LogType::Info), (Texts{logged}));
    EXPECT_EQ(JexDebug::mLines(), (std::deque<std::string>{logged}));
}
