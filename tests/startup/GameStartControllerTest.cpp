// The start screen and its controller on stepped frames, against a loopback server in process: the
// road that the remote document chooses, the bar and its filler animation, the status line, the
// binding progress, the tries and their pauses on the game clock, and what each start sets up.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/GameUtil.h"
#include "platform/engine/Application.h"
#include "platform/engine/AssetBundleWriter.h"
#include "platform/engine/Image.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "platform/sdk/CrashReporter.h"
#include "startup/CrashReporting.h"
#include "startup/GameBootstrap.h"
#include "startup/GameConfig.h"
#include "startup/GameStartController.h"
#include "startup/StartScene.h"
#include "tests/support/HttpServer.h"
#include "tests/support/TestEngine.h"

namespace {
namespace fs = std::filesystem;
using jex::GameStartController;
constexpr double kDt = 1.0 / 60;

class GameStart : public jextest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        server = std::make_unique<jextest::HttpServer>();
        fetchTimes.clear();
        fs::copy(JEX_SAMPLE_DIR "/package", package(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // The start-up bundle from the sample's own templates.
        engine::AssetBundleWriter w(jex::GameBootstrap::bootstrapPath);
        for (const char* name : {"bootstrap", "UpdateDialog"}) {
            std::string text = jextest::ReadFile(fs::path(JEX_SAMPLE_DIR "/bundles/bootstrap") /
                                                 (std::string(name) + ".json"));
            w.Add(name, engine::AssetKind::Template, std::vector<std::uint8_t>(text.begin(), text.end()));
        }
        auto bytes = w.Finish();
        jextest::WriteFile(fs::path(package()) / "assets/android/bootstrap/bootstrap.u3d",
                           std::string(bytes.begin(), bytes.end()));
        sink = engine::Log::AddSink([this](const engine::LogEntry& e) {
            if (e.message.starts_with("[config url]:")) fetchTimes.push_back(engine::Time::time());
        });
    }
    void TearDown() override {
        engine::Log::RemoveSink(sink);
        EngineTest::TearDown();
        server.reset();
    }

    // The packaged configuration of that platform tag, whose asset domain is the server->
    void Configure(const std::string& platform = "taptap") {
        jextest::WriteFile(
            fs::path(package()) / "resources/config.json",
            R"({"m_platform": ")" + platform + R"(", "m_assetDomain": ")" + server->Url("") + R"("})");
    }
    void Document(const std::string& body) {
        server->AddStatus("/config.json", 200, body);
        server->Start();
        Configure();
    }
    static void Boot() {
        jex::RegisterStartScene();
        engine::SceneManager::LoadScene(jex::kStartSceneName);
    }

    // Below the start screen, inactive objects too.
    static engine::SceneObject* Find(const std::string& path) {
        engine::SceneObject* screen = engine::SceneObject::Find("GameStart/bootstrap");
        engine::Transform* t = screen ? screen->transform()->Find(path) : nullptr;
        return t ? t->sceneObject() : nullptr;
    }
    static GameStartController* Controller() {
        return engine::SceneObject::FindObjectOfType<GameStartController>();
    }
    static std::string StatusLine() { return Find("bottom/bar/Text")->GetComponent<engine::Text>()->text(); }
    static float Fill() { return Find("bottom/bar/progress")->GetComponent<engine::Image>()->fillAmount(); }
    static bool BarShown() {
        return Find("bottom/bar")->GetComponent<engine::Image>()->enabled() &&
               Find("bottom/bar/progress")->activeSelf();
    }
    bool Decided() const { return Logged(engine::LogType::Info, "start-up road: "); }

    std::unique_ptr<jextest::HttpServer> server;
    int sink = 0;
    std::vector<double> fetchTimes;
};

// What the document chooses, and that the answer ends the filler animation and shows the bar unless
// the document asks for the alias.
TEST_F(GameStart, TheDocumentChoosesTheRoad) {
    const struct {
        const char* document;
        const char* road;
        bool barShown;
        const char* versions;  // data|resource after the reading
    } cases[] = {
        {R"({"taptap": {"update": "0", "1705": "3|12_20480"}})", "direct hand-over", true, "3|12_20480"},
        {R"({"taptap": {"update": "1"}})", "patch check", true, "0|0"},
        {R"({"taptap": {"open": "1", "minVersion": 1800}})", "application update (by package)", true, "0|0"},
        {R"({"taptap": {"open": "1", "appurl": "https://example.com/get"}})", "application update (by link)",
         true, "0|0"},
        {R"({"taptap": {"update": "0", "alias": "1"}})", "direct hand-over", false, "0|0"},
        {R"({"android": {"update": "0"}})", "direct hand-over", true, "0|0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        TearDown();
        SetUp();
        Document(c.document);
        Boot();
        ASSERT_TRUE(StepUntil([this] { return Decided(); }));
        EXPECT_TRUE(Logged(engine::LogType::Info, std::string("start-up road: ") + c.road));
        EXPECT_EQ(BarShown(), c.barShown);
        EXPECT_EQ(jex::GameUtil::isAlias, !c.barShown);
        EXPECT_FALSE(Controller()->isProgressAnim);
        auto remote = jex::GameConfig::remoteConfig();
        EXPECT_EQ(remote->subVersion + "|" + remote->resVersion, c.versions);
        if (std::string(c.document).find("appurl") != std::string::npos) {
            EXPECT_EQ(Controller()->appUrl, "https://example.com/get");
        }
        // The status line keeps changing with the alias too: the hand-over takes it on.
        EXPECT_EQ(StatusLine(), GameStartController::kCheckingText);
    }
}

// The bar stays hidden while the document is fetched; the filler animation fills it meanwhile, and
// an answer before 3 s stops it early, so the bar starts from an empty fill.
TEST_F(GameStart, AnEarlyAnswerStopsTheFillerAndTheBarStartsEmpty) {
    auto gate = server->AddGated("/config.json", R"({"taptap": {"update": "0")", "}}", false);
    server->Start();
    Configure();
    Boot();
    ASSERT_TRUE(StepUntil([this] { return fetchTimes.size() == 1; }, 10, kDt));
    const double started = engine::Time::time();
    while (engine::Time::time() - started < 1.5 - 1e-9) Step(1, kDt);
    EXPECT_FALSE(BarShown());
    EXPECT_TRUE(Controller()->isProgressAnim);
    EXPECT_NEAR(Fill(), Controller()->progressTimer / 3.0f, 1e-6);
    EXPECT_GT(Fill(), 0.5f);
    gate->Open();
    ASSERT_TRUE(StepUntil([this] { return Decided(); }, 10, kDt));
    EXPECT_TRUE(BarShown());
    EXPECT_FALSE(Controller()->isProgressAnim);
    EXPECT_EQ(Controller()->progressTimer, 0.0f);
    EXPECT_EQ(Fill(), 0.0f);
}

// A server that never answers: each try waits 10 s of game time, the next comes 1 s later, and after
// the fourth the error dialog; the filler animation runs its 3 s and stops full meanwhile.
TEST_F(GameStart, FourTriesOfTenSecondsOneSecondApart) {
    auto gate = server->AddGated("/config.json", "{", "}", false);
    server->Start();
    Configure();
    Boot();
    constexpr double dt = 0.05;
    ASSERT_TRUE(StepUntil([] { return GameStartController::shownError().has_value(); }, 30, dt));
    ASSERT_EQ(fetchTimes.size(), 4u);
    for (std::size_t i = 1; i < fetchTimes.size(); ++i) {
        // 10 s of waiting, counted at each frame's end from the frame the request began in (so
        // within a frame), then the 1 s pause.
        EXPECT_NEAR(fetchTimes[i] - fetchTimes[i - 1], 11.0, 1.5 * dt) << i;
    }
    EXPECT_EQ(*GameStartController::shownError(), GameStartController::kConfigFailText);
    EXPECT_EQ(Controller()->m_loadTry, 0);
    EXPECT_FALSE(Controller()->isProgressAnim);
    gate->Open();
}

// Each start sets the crash reporter up, keeps the screen on and empties the version text.
TEST_F(GameStart, EachStartSetsUpCrashReportingAndKeepsTheScreenOn) {
    Document(R"({"taptap": {"update": "0"}})");
    Boot();
    ASSERT_TRUE(StepUntil([this] { return Decided(); }));
    const auto& record = jexsdk::CrashReporter::record();
    EXPECT_EQ(record.sceneTag, jex::kStartupSceneTag);
    EXPECT_TRUE(record.exceptionHandler);
    EXPECT_FALSE(record.debugMode);
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::SleepTimeout::NeverSleep);
    EXPECT_EQ(Find("bottom/VersionText")->GetComponent<engine::Text>()->text(), "");
    EXPECT_EQ(jex::GameConfig::remoteConfig()->resVersion, "0");
}

// A platform tag beginning with "fennick" hides the bar as soon as the screen is up, before its
// controller has started.
TEST_F(GameStart, AFennickBuildHidesTheBarAtOnce) {
    for (const char* platform : {"fennick_cn", "taptap"}) {
        SCOPED_TRACE(platform);
        TearDown();
        SetUp();
        Configure(platform);
        Boot();
        Step(1, kDt);
        ASSERT_NE(Find("bottom/bar"), nullptr);
        EXPECT_EQ(BarShown(), std::string(platform) == "taptap");
    }
}

TEST_F(GameStart, TheBindingProgressShowsTicksOfOneHundredAndTwentyAsPercent) {
    const struct {
        int tick;
        const char* percent;
    } cases[] = {{0, "0"}, {1, "1"}, {12, "10"}, {60, "50"}, {100, "84"}, {120, "100"}};
    for (const auto& c : cases)
        EXPECT_EQ(GameStartController::BindProgressText(c.tick),
                  std::string("请稍候，正在加载本地资源(不消耗流量)...") + c.percent + " % ")
            << c.tick;

    Configure();
    Boot();
    Step(2, kDt);
    ASSERT_NE(Controller(), nullptr);
    Controller()->LuaBindProgress(60);
    EXPECT_EQ(StatusLine(), "请稍候，正在加载本地资源(不消耗流量)...50 % ");
    EXPECT_FLOAT_EQ(Fill(), 0.5f);
}

}  // namespace
