// The start-up road in process, on the packed sample: the scene "start", the start screen, the
// configuration fetch from jexserve with its faults, the hand-over to the script host, and the error
// dialogs, whose buttons are pressed with pointer events through the event system. Frames are
// stepped by hand; the 10-second limit of a fetch is reached by steps of game time.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/jexhost/SimulatedPhone.h"
#include "foundation/JexDebug.h"
#include "platform/engine/Application.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/RectTransformUtility.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "platform/java/JavaBridge.h"
#include "script/JexLuaManager.h"
#include "script/JexSingleton.h"
#include "startup/GameBootstrap.h"
#include "startup/GameStartController.h"
#include "startup/StartScene.h"
#include "startup/UpdateDialogController.h"
#include "tests/e2e/SamplePackage.h"
#include "tests/support/GameServerProcess.h"
#include "tests/support/TestEngine.h"
#include "ui/UIDialogView.h"

namespace {
namespace fs = std::filesystem;
using jex::GameStartController;

// Public, so that the case tables can set a test up through it.
class StartupRoad : public jextest::EngineTest {
  public:
    static void SetUpTestSuite() { packed_ = std::make_unique<jextest::SamplePackage>(); }
    static void TearDownTestSuite() { packed_.reset(); }

    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetSize(1280, 720);
        packed_->CopyTo(package(), Domain());
        screen.clear();
        // The player's own phone, so that the sample's calls to the Java side find its classes.
        jexjava::JavaBridge::Install(std::make_shared<jexhost::SimulatedPhone>(true));
        jex::JexDebug::SetLineListener([this](const std::string& line) { screen.push_back(line); });
    }
    void TearDown() override {
        jex::JexDebug::SetLineListener(nullptr);
        EngineTest::TearDown();
        jexjava::JavaBridge::Install(nullptr);
        content.reset();
        game.reset();
    }

    fs::path Domain() const { return root() / "domain"; }
    fs::path Package() const { return package(); }

    // jexserve on the domain folder with these faults; the packaged asset domain points at it.
    void Serve(std::vector<std::string> faults = {}) {
        std::vector<std::string> args = {"--root", Domain().string(), "--quiet"};
        for (auto& f : faults) args.insert(args.end(), {"--fault", f});
        content.emplace(JEXSERVE_PATH, args);
        SetAssetDomain("http://127.0.0.1:" + std::to_string(content->port()));
    }
    void SetAssetDomain(const std::string& url) const {
        jextest::SamplePackage::SetAssetDomain(package(), url);
    }
    // jexgameserver, named by the remote document as the game server.
    void ServeGame() {
        game.emplace(JEXGAMESERVER_PATH, std::vector<std::string>{});
        jextest::SamplePackage::SetGameServer(Domain(), "127.0.0.1", game->port());
    }

    static void Boot() {
        jex::RegisterStartScene();
        engine::SceneManager::LoadScene(jex::kStartSceneName);
    }

    // Steps frames of dt until done() holds (false after 60 s of wall clock).
    static bool Until(const std::function<bool()>& done, double dt = 1.0 / 60) {
        return StepUntil(done, 60, dt);
    }

    // An object of the scene by its path, inactive ones too.
    static engine::SceneObject* Find(const std::string& path) {
        const auto slash = path.find('/');
        engine::SceneObject* root = engine::SceneObject::Find(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        engine::Transform* t = root->transform()->Find(path.substr(slash + 1));
        return t ? t->sceneObject() : nullptr;
    }
    static std::string StatusLine() {
        auto* o = Find("GameStart/bootstrap/bottom/bar/Text");
        return o ? o->GetComponent<engine::Text>()->text() : "<none>";
    }
    static float Fill() {
        auto* o = Find("GameStart/bootstrap/bottom/bar/progress");
        return o ? o->GetComponent<engine::Image>()->fillAmount() : -1;
    }
    static bool BarShown() {
        auto* bar = Find("GameStart/bootstrap/bottom/bar");
        auto* fill = Find("GameStart/bootstrap/bottom/bar/progress");
        return bar && fill && bar->GetComponent<engine::Image>()->enabled() && fill->activeSelf();
    }
    // The start-up's message dialog on screen, or null.
    static engine::SceneObject* ShownDialog() {
        auto* view = engine::SceneObject::FindObjectOfType<jex::UpdateDialogController>();
        return view ? view->sceneObject() : nullptr;
    }
    static std::string DialogText() {
        engine::SceneObject* d = ShownDialog();
        engine::Transform* t = d ? d->transform()->Find("Text") : nullptr;
        return t ? t->sceneObject()->GetComponent<engine::Text>()->text() : "<no dialog>";
    }

    // A tap in the middle of the dialog's button, where the event system finds it on screen: the
    // dialog layers' canvas lies above the start screen, whose full-screen background takes hits too.
    // The dialog opens first (it scales up from nothing), so the tap waits for the end of that.
    static void Press(const std::string& button) {
        ASSERT_TRUE(Until([] {
            auto* d = ShownDialog();
            auto* view = d ? d->GetComponent<jex::UIDialogView>() : nullptr;
            return view && view->visibleType == jex::UIDialogView::VisibleType::NONE;
        })) << "no open dialog to press "
            << button << " on";
        engine::SceneObject* d = ShownDialog();
        engine::Transform* t = d->transform()->Find(button);
        ASSERT_NE(t, nullptr) << button;
        auto* rect = static_cast<engine::RectTransform*>(t);
        auto c = rect->GetWorldCorners();
        engine::Vector3 mid{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, (c[0].z + c[2].z) / 2};
        engine::Canvas* canvas = engine::Canvas::Of(t);
        ASSERT_NE(canvas, nullptr) << button << " is on no canvas";
        canvas = canvas->rootCanvas();
        engine::Input::SimulateTap(
            0, engine::RectTransformUtility::WorldToScreenPoint(canvas->eventCamera(), mid));
    }

    std::size_t Count(engine::LogType type, const std::string& needle) const {
        std::size_t n = 0;
        for (auto& l : Lines(type)) n += l.find(needle) != std::string::npos;
        return n;
    }
    std::size_t ScreenCount(const std::string& needle) const {
        std::size_t n = 0;
        for (auto& l : screen) n += l.find(needle) != std::string::npos;
        return n;
    }
    bool Screen(const std::string& needle) const { return ScreenCount(needle) > 0; }
    std::string ScreenLog() const {
        std::string s;
        for (auto& l : screen) s += l + "\n";
        return s;
    }
    static jex::JexLuaManager* Lua() { return jex::JexSingleton::FindSingleTon<jex::JexLuaManager>(); }
    static bool ErrorShown(const std::string& text) {
        return ShownDialog() && GameStartController::shownError() == text;
    }

    static inline std::unique_ptr<jextest::SamplePackage> packed_;
    std::optional<jextest::GameServerProcess> content, game;
    std::vector<std::string> screen;
};

TEST_F(StartupRoad, TheDirectRoadHandsOverAndTheSampleRunsToItsQuit) {
    ServeGame();
    Serve();
    Boot();
    ASSERT_TRUE(Until([] { return StatusLine() == GameStartController::kCheckingText; }));
    EXPECT_FALSE(BarShown());  // hidden while the document is fetched
    ASSERT_TRUE(Until([] { return engine::Application::quitRequested(); })) << ScreenLog();

    EXPECT_EQ(Count(engine::LogType::Info,
                    "[config url]:http://127.0.0.1:" + std::to_string(content->port()) + "/config.json?t="),
              1u);
    EXPECT_EQ(Count(engine::LogType::Info, "start-up road: direct hand-over"), 1u);
    EXPECT_TRUE(BarShown());
    // The binding ticks end at 100: the bar stops at five sixths and the text at 84.
    EXPECT_EQ(StatusLine(), std::string(GameStartController::kBindingText) + "84 % ");
    EXPECT_NEAR(Fill(), 100.0f / 120, 1e-6);
    for (const char* want :
         {"main: the script host is running, 1.7.5", "main: a message box is shown, true",
          "main: connected to the game server, true", "main: server says, 1002, welcome sample",
          "main: server says, 2001, push 1", "main: server says, 1004, hello",
          "main: the message box closed with state", "main: done after"})
        EXPECT_TRUE(Screen(want)) << want << "\n" << ScreenLog();
    EXPECT_EQ(Lua()->mainState(), jex::JexLuaManager::MainState::Ran);
    EXPECT_TRUE(Lines(engine::LogType::Error).empty()) << Lines(engine::LogType::Error)[0];
}

// Every way the fetch fails: four tries, 1 s apart, then the error dialog; pressing its button starts
// the road over with four fresh tries.
TEST_F(StartupRoad, AFailingFetchEndsInTheErrorDialogWhoseClosingStartsOver) {
    const struct {
        const char* name;
        std::function<void(StartupRoad&)> setUp;
        std::string logged;  // in the engine's log (any type), once a try
        double dt;
        double minSeconds;  // game time the four tries take at least
    } cases[] = {
        {"refused", [](StartupRoad& t) { t.SetAssetDomain("http://127.0.0.1:1"); }, "could not be fetched",
         1.0 / 60, 3},
        {"404", [](StartupRoad& t) { t.Serve({"404=/config.json"}); }, "404", 1.0 / 60, 3},
        {"500", [](StartupRoad& t) { t.Serve({"500=/config.json"}); }, "500", 1.0 / 60, 3},
        {"cut short", [](StartupRoad& t) { t.Serve({"cut=/config.json"}); }, "could not be fetched", 1.0 / 60,
         3},
        {"stalled past 10 s", [](StartupRoad& t) { t.Serve({"stall=/config.json"}); }, "", 0.25, 43},
        {"refused document",
         [](StartupRoad& t) {
             jextest::WriteFile(t.Domain() / "config.json", R"({"taptap": {"update": 0}})");
             t.Serve();
         },
         "\"update\"", 1.0 / 60, 3},
        {"no packaged configuration",
         [](StartupRoad& t) {
             t.Serve();
             fs::remove(t.Package() / "resources/config.json");
         },
         "The configuration document cannot be fetched", 1.0 / 60, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.setUp(*this);
        Boot();
        ASSERT_TRUE(Until([] { return ErrorShown(GameStartController::kConfigFailText); }, c.dt))
            << ScreenLog();
        EXPECT_GE(engine::Time::time(), c.minSeconds);
        EXPECT_EQ(ScreenCount(GameStartController::kConfigFailLog), 1u) << ScreenLog();
        if (std::string(c.name) == "stalled past 10 s") {
            EXPECT_EQ(ScreenCount("load config timeout."), 4u) << ScreenLog();
        } else {
            std::size_t told = 0;
            for (auto t : {engine::LogType::Info, engine::LogType::Warning, engine::LogType::Error})
                told += Count(t, c.logged);
            EXPECT_GE(told, 4u) << c.logged;
        }
        EXPECT_EQ(DialogText(), GameStartController::kConfigFailText);
        EXPECT_EQ(jex::JexSingleton::FindSingleTon<jex::JexLuaManager>(), nullptr);  // never handed over

        // Closing it starts the road over: four fresh tries and the dialog again.
        const std::size_t before = ScreenCount(GameStartController::kConfigFailLog);
        Press("ButtonOK");
        ASSERT_TRUE(Until([&] { return ScreenCount(GameStartController::kConfigFailLog) > before; }, c.dt))
            << ScreenLog();
        EXPECT_TRUE(ErrorShown(GameStartController::kConfigFailText));
    }
}

// The content server comes back while the error dialog is up: its closing takes the road to the
// running scripts.
TEST_F(StartupRoad, ClosingTheErrorDialogAfterTheServerIsBackHandsOver) {
    Serve({"404=/config.json"});
    Boot();
    ASSERT_TRUE(Until([] { return ErrorShown(GameStartController::kConfigFailText); }));
    content->Signal(SIGUSR2);  // drops every fault rule
    Press("ButtonCancel");
    ASSERT_TRUE(Until([this] { return Screen("main: the script host is running"); })) << ScreenLog();
    EXPECT_EQ(Count(engine::LogType::Info, "start-up road: direct hand-over"), 1u);
    EXPECT_FALSE(GameStartController::shownError().has_value());
}

// With the time scale at 0 a hanging fetch is never abandoned.
TEST_F(StartupRoad, AtTimeScaleZeroAHangingFetchWaitsForEver) {
    Serve({"stall=/config.json"});
    Boot();
    ASSERT_TRUE(Until([this] { return Count(engine::LogType::Info, "[config url]:") == 1; }));
    engine::Time::SetTimeScale(0);
    Step(900, 0.25);  // over three minutes of real frames
    EXPECT_EQ(Count(engine::LogType::Info, "[config url]:"), 1u);
    EXPECT_EQ(ScreenCount("load config timeout."), 0u);
    engine::Time::SetTimeScale(1);
    ASSERT_TRUE(Until([this] { return ScreenCount("load config timeout.") == 1; }, 0.25));
}

// A manifest that does not load and a script bundle that fails both show the load-error dialog;
// closing it runs the road again, and the failed script host is started anew.
TEST_F(StartupRoad, AManifestOrScriptBundleThatFailsShowsTheLoadError) {
    const struct {
        const char* name;
        const char* file;  // under the package's platform folder, replaced by junk
        const char* logged;
    } cases[] = {
        {"manifest", "android", "The bundle manifest could not be loaded"},
        {"script bundle", "lua.u3d", "could not be opened"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        jextest::WriteFile(fs::path(package()) / "assets/android" / c.file, "not a bundle");
        Serve();
        Boot();
        ASSERT_TRUE(Until([] { return ErrorShown(GameStartController::kLoadFailText); })) << ScreenLog();
        EXPECT_EQ(DialogText(), GameStartController::kLoadFailText);
        EXPECT_TRUE(Logged(engine::LogType::Error, c.logged)) << c.logged;
        EXPECT_FALSE(Screen("main: the script host is running"));
        const std::size_t fetches = Count(engine::LogType::Info, "[config url]:");
        Press("ButtonOK");
        ASSERT_TRUE(Until([&] { return Count(engine::LogType::Info, "[config url]:") > fetches; }));
        ASSERT_TRUE(Until([] { return ErrorShown(GameStartController::kLoadFailText); }));
        EXPECT_EQ(Count(engine::LogType::Error, c.logged), 2u);
    }
}

// Without a usable start-up bundle nothing can be shown: the reason is an engine error and the
// application quits.
TEST_F(StartupRoad, AStartupBundleThatCannotServeQuitsWithTheReason) {
    const struct {
        const char* name;
        std::function<void(const fs::path& bundle)> spoil;
        std::string reason;
    } cases[] = {
        {"missing", [](const fs::path& b) { fs::remove(b); }, "is missing or damaged"},
        {"damaged", [](const fs::path& b) { jextest::WriteFile(b, "PK not really"); },
         "is missing or damaged"},
        {"without bootstrap",
         [](const fs::path& b) { jextest::SamplePackage::RewriteBundle(b, "bootstrap", "UpdateDialog"); },
         "has no usable template \"bootstrap\""},
        {"without UpdateDialog",
         [](const fs::path& b) { jextest::SamplePackage::RewriteBundle(b, "UpdateDialog", "bootstrap"); },
         "has no usable template \"UpdateDialog\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.spoil(fs::path(package()) / "assets/android/bootstrap/bootstrap.u3d");
        Serve();
        Boot();
        ASSERT_TRUE(Until([] { return engine::Application::quitRequested(); }));
        ASSERT_TRUE(jex::GameBootstrap::startupFailure().has_value());
        EXPECT_NE(jex::GameBootstrap::startupFailure()->find(c.reason), std::string::npos)
            << *jex::GameBootstrap::startupFailure();
        EXPECT_TRUE(Logged(engine::LogType::Error, c.reason));
        EXPECT_EQ(Count(engine::LogType::Info, "[config url]:"), 0u);
    }
}

}  // namespace
