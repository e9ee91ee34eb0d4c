// The patch road and the application update in process, on the sample packed with its two signed
// patches and served by jexserve with its faults: the patched scripts running, archives that fail
// their signature or arrive cut or stalled, and the package and link roads of the update with a
// phone whose download progress the test sets. Frames are stepped by hand.
#include <gtest/gtest.h>
#include <jex/build_settings.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/jexhost/SimulatedPhone.h"
#include "foundation/JexDebug.h"
#include "platform/engine/Application.h"
#include "platform/engine/Image.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "platform/java/JavaBridge.h"
#include "platform/java/SimpleJava.h"
#include "script/JexLuaManager.h"
#include "script/JexSingleton.h"
#include "startup/GameConfig.h"
#include "startup/GameStartController.h"
#include "startup/StartScene.h"
#include "startup/UpdateDialogController.h"
#include "tests/e2e/SamplePackage.h"
#include "tests/support/GameServerProcess.h"
#include "tests/support/TestEngine.h"
#include "ui/Dialog.h"

namespace {
namespace fs = std::filesystem;
using jex::GameStartController;
using jexjava::JavaArgs;
using jexjava::JavaType;
using jexjava::JavaValue;

const std::string kPatchedLine =
    "main: the data patch's scripts are running; notice:, the notice from the resource patch";

// The phone's side with a download whose progress the test sets.
struct Phone {
    std::shared_ptr<std::int32_t> progress = std::make_shared<std::int32_t>(0);
    std::shared_ptr<std::vector<std::string>> asked = std::make_shared<std::vector<std::string>>();

    void Install() const {
        auto activity = std::make_shared<jexjava::SimpleJavaObject>(jexhost::SimulatedPhone::ActivityClass());
        activity
            ->Method("downloadApk", {JavaType::String, JavaType::String},
                     [asked = asked](const JavaArgs& a) -> JavaValue {
                         asked->push_back(std::get<std::string>(a[0]) + " " + std::get<std::string>(a[1]));
                         return nullptr;
                     })
            .Method("getDownloadProgress", {}, [p = progress](const JavaArgs&) -> JavaValue { return *p; })
            .Method("isWifi", {}, [](const JavaArgs&) -> JavaValue { return true; });
        auto player = std::make_shared<jexjava::SimpleJavaClass>(jexjava::kPlayerClass);
        player->StaticField("currentActivity", jexjava::JavaInstancePtr(activity));
        auto recognizer = std::make_shared<jexjava::SimpleJavaObject>(jex::build::kSpeechClass);
        auto speech = std::make_shared<jexjava::SimpleJavaClass>(jex::build::kSpeechClass);
        speech->Static("instance", {}, [recognizer](const JavaArgs&) -> JavaValue { return recognizer; });
        auto side = std::make_shared<jexjava::SimpleJavaSide>();
        side->Add(player).Add(speech);
        jexjava::JavaBridge::Install(side);
    }
};

class PatchRoad : public jextest::EngineTest {
  public:
    static void SetUpTestSuite() {
        packed_ = std::make_unique<jextest::SamplePackage>(jextest::SamplePackage::WithPatches{});
    }
    static void TearDownTestSuite() { packed_.reset(); }

    void SetUp() override {
        // Each case of a table starts on empty folders and no stored preferences.
        for (const auto& e : fs::directory_iterator(root())) fs::remove_all(e.path());
        EngineTest::SetUp();
        packed_->CopyTo(package(), Domain());
        Listen();
        auto versions = jextest::ReadFile(Domain() / "config.json");
        std::string both = nlohmann::json::parse(versions)["taptap"]["1705"];
        dataVersion = both.substr(0, both.find('|'));
        resVersion = both.substr(both.find('|') + 1);
    }
    void TearDown() override {
        jex::JexDebug::SetLineListener(nullptr);
        EngineTest::TearDown();
        jexjava::JavaBridge::Install(nullptr);
        content.reset();
    }

    // The player's phone, and the on-screen log kept in `screen`.
    void Listen() {
        screen.clear();
        jexjava::JavaBridge::Install(std::make_shared<jexhost::SimulatedPhone>(true));
        jex::JexDebug::SetLineListener([this](const std::string& line) { screen.push_back(line); });
    }
    // The application started again on the same folders and stored preferences.
    void Relaunch() {
        TearDown();
        EngineTest::SetUp();
        Listen();
        Serve();
        Boot();
    }

    fs::path Domain() const { return root() / "domain"; }
    fs::path Archive(const std::string& kind) const {
        return Domain() / "android1705" / (kind + "_" + (kind == "res" ? resVersion : dataVersion) + ".zip");
    }
    fs::path Unpacked(const std::string& name) const {
        return fs::path(persistent()) / "1705/android" / name;
    }

    void Serve(std::vector<std::string> faults = {}) {
        std::vector<std::string> args = {"--root", Domain().string(), "--quiet"};
        for (auto& f : faults) args.insert(args.end(), {"--fault", f});
        content.emplace(JEXSERVE_PATH, args);
        jextest::SamplePackage::SetAssetDomain(package(),
                                               "http://127.0.0.1:" + std::to_string(content->port()));
    }
    static void Boot() {
        jex::RegisterStartScene();
        engine::SceneManager::LoadScene(jex::kStartSceneName);
    }
    // Steps frames until done(), noting every status line shown on the way.
    bool Until(const std::function<bool()>& done, double dt = 1.0 / 60) {
        return StepUntil(
            [&] {
                shown.insert(StatusLine());
                return done();
            },
            60, dt);
    }

    static std::string StatusLine() {
        auto* o = engine::SceneObject::Find("GameStart/bootstrap/bottom/bar/Text");
        return o ? o->GetComponent<engine::Text>()->text() : "<none>";
    }
    static float Fill() {
        auto* o = engine::SceneObject::Find("GameStart/bootstrap/bottom/bar/progress");
        return o ? o->GetComponent<engine::Image>()->fillAmount() : -1;
    }
    static std::string DialogText() {
        auto* view = engine::SceneObject::FindObjectOfType<jex::UpdateDialogController>();
        engine::Transform* t = view ? view->transform()->Find("Text") : nullptr;
        return t ? t->sceneObject()->GetComponent<engine::Text>()->text() : "<no dialog>";
    }
    static bool HandedOver() { return jex::JexSingleton::FindSingleTon<jex::JexLuaManager>() != nullptr; }

    std::size_t Count(const std::string& needle) const {
        std::size_t n = 0;
        for (auto t : {engine::LogType::Info, engine::LogType::Warning, engine::LogType::Error})
            for (auto& l : Lines(t)) n += l.find(needle) != std::string::npos;
        return n;
    }
    bool Screen(const std::string& needle) const {
        for (auto& l : screen)
            if (l.find(needle) != std::string::npos) return true;
        return false;
    }
    std::string ScreenLog() const {
        std::string s;
        for (auto& l : screen) s += l + "\n";
        return s;
    }
    std::string Url(const std::string& kind) const {
        return "http://127.0.0.1:" + std::to_string(content->port()) + "/android1705/" +
               Archive(kind).filename().string();
    }

    // A correctly signed resource patch of the sample's patched uibase.u3d and 24 files more,
    // announced in place of the sample's; the entry `damaged` has a byte of its data flipped.
    void OwnResourcePatch(const std::string& damaged) {
        jextest::TempDir src;
        fs::create_directories(src.path() / "extra");
        fs::copy_file(packed_->domain().parent_path() / "patch-src/res/uibase.u3d",
                      src.path() / "uibase.u3d");
        for (int i = 0; i < 24; ++i) {
            std::string text;
            for (int j = 0; j < 200; ++j) text += std::to_string(i * j) + " ";
            jextest::WriteFile(src.path() / "extra" / ("f" + std::to_string(i) + ".txt"), text);
        }
        resVersion = "own_1";
        const std::string key = packed_->patchKey().string();
        Jexpack("patch --kind res --src '" + src.str() + "' --key '" + key + "' --out '" + Domain().string() +
                "' --version " + resVersion);
        std::string zip = jextest::ReadFile(Archive("res"));
        const std::size_t name = zip.find(damaged);  // in its local header, which comes first
        ASSERT_NE(name, std::string::npos);
        const std::size_t extra = static_cast<unsigned char>(zip[name - 2]) |
                                  static_cast<std::size_t>(static_cast<unsigned char>(zip[name - 1])) << 8;
        zip[name + damaged.size() + extra + 4] ^= 0x5a;
        jextest::WriteFile(Archive("res"), zip);
        Jexpack("sign --key '" + key + "' --in '" + Archive("res").string() + "' --out '" +
                Archive("res").string() + ".sig'");
        jextest::SamplePackage::EditSection(
            Domain(), [&](nlohmann::json& s) { s["1705"] = dataVersion + "|" + resVersion; });
    }
    static void Jexpack(const std::string& args) {
        const std::string command = std::string("'" JEXPACK_PATH "' ") + args + " > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    static inline std::unique_ptr<jextest::SamplePackage> packed_;
    std::optional<jextest::GameServerProcess> content;
    std::vector<std::string> screen;
    std::set<std::string> shown;
    std::string dataVersion, resVersion;
};

TEST_F(PatchRoad, BothPatchesAreFetchedCheckedAndUnpackedAndThePatchedScriptsRun) {
    Serve();
    Boot();
    ASSERT_TRUE(Until([this] { return Screen("main: the script host is running"); })) << ScreenLog();
    EXPECT_TRUE(Screen(kPatchedLine)) << ScreenLog();

    EXPECT_EQ(Count("start-up road: patch check"), 1u);
    auto info = Lines(engine::LogType::Info);
    auto at = [&](const std::string& line) {
        return std::find(info.begin(), info.end(), line) - info.begin();
    };
    ASSERT_LT(at("download:" + Url("res")), at("download:" + Url("data")));
    ASSERT_LT(at("download:" + Url("data")), static_cast<long>(info.size()));
    for (const char* text : {GameStartController::kResDownloadText, GameStartController::kDataDownloadText})
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](auto& l) { return l.starts_with(text); }))
            << text;
    EXPECT_TRUE(shown.count(GameStartController::kUnpackedText));

    EXPECT_EQ(engine::Prefs::GetString(jex::GameConfig::LocalResVersionKey()), resVersion);
    EXPECT_EQ(engine::Prefs::GetString(jex::GameConfig::LocalSubVersionKey()), dataVersion);
    EXPECT_TRUE(fs::is_regular_file(Unpacked("uibase.u3d")));
    EXPECT_TRUE(fs::is_regular_file(Unpacked("lua.u3d")));
    EXPECT_FALSE(fs::exists(fs::path(persistent()) / "res.zip"));
    EXPECT_FALSE(fs::exists(fs::path(persistent()) / "data.zip"));
    // The next start finds both in place.
    EXPECT_TRUE(Lines(engine::LogType::Error).empty()) << Lines(engine::LogType::Error)[0];

    // The next launch finds both in place and fetches nothing. With the folder cleared, both come
    // again, although the resource patch makes the folder anew before the data check.
    Relaunch();
    ASSERT_TRUE(Until([this] { return Screen(kPatchedLine); })) << ScreenLog();
    EXPECT_EQ(Count("start-up road: patch check"), 1u);
    EXPECT_EQ(Count("download:"), 0u);
    fs::remove_all(fs::path(persistent()) / "1705");
    Relaunch();
    ASSERT_TRUE(Until([this] { return Screen(kPatchedLine); })) << ScreenLog();
    EXPECT_EQ(Count("download:"), 2u);
}

// Every way a download fails: four tries 1 s apart, nothing unpacked, no archive left, the version
// key not written, then the kind's error dialog.
TEST_F(PatchRoad, AFailedDownloadIsTriedFourTimesThenTheErrorDialogShows) {
    const struct {
        const char* name;
        std::function<void(PatchRoad&)> setUp;
        const char* logged;  // once a try
        bool dataFails;      // the resource patch lands, the data patch fails
    } cases[] = {
        {"tampered archive",
         [](PatchRoad& t) {
             std::string zip = jextest::ReadFile(t.Archive("res"));
             zip[zip.size() / 2] ^= 0x20;
             jextest::WriteFile(t.Archive("res"), zip);
             t.Serve();
         },
         "fails its signature check", false},
        {"missing signature", [](PatchRoad& t) { t.Serve({"404=*.sig"}); },
         "its signature could not be fetched", false},
        {"cut download", [](PatchRoad& t) { t.Serve({"cut=/android1705/res_*.zip"}); }, "was not taken",
         false},
        {"a damaged entry in a signed archive",
         [](PatchRoad& t) {
             t.OwnResourcePatch("extra/f3.txt");
             t.Serve();
         },
         "extra/f3.txt", false},
        {"data patch with the resource patch's signature",
         [](PatchRoad& t) {
             fs::copy_file(t.Archive("res").string() + ".sig", t.Archive("data").string() + ".sig",
                           fs::copy_options::overwrite_existing);
             t.Serve();
         },
         "fails its signature check", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        shown.clear();
        c.setUp(*this);
        Boot();
        const char* failText =
            c.dataFails ? GameStartController::kDataFailText : GameStartController::kResFailText;
        ASSERT_TRUE(Until([&] { return DialogText() == failText; })) << ScreenLog();
        EXPECT_GE(engine::Time::time(), 3.0);
        EXPECT_EQ(Count(c.logged), 4u);
        EXPECT_EQ(Count(c.dataFails ? GameStartController::kDataFailLog : GameStartController::kResFailLog),
                  1u);
        EXPECT_EQ(Count("download:" + Url(c.dataFails ? "data" : "res")), 4u);
        EXPECT_FALSE(fs::exists(fs::path(persistent()) / "res.zip"));
        EXPECT_FALSE(fs::exists(fs::path(persistent()) / "data.zip"));
        EXPECT_FALSE(fs::exists(Unpacked("lua.u3d")));
        const bool damagedEntry = std::string(c.name).find("damaged") != std::string::npos;
        EXPECT_EQ(fs::exists(Unpacked("uibase.u3d")), c.dataFails || damagedEntry);
        if (damagedEntry) {  // the others landed; 25 entries: two frames of ten, then the end
            EXPECT_TRUE(fs::exists(Unpacked("extra/f4.txt")));
            EXPECT_FALSE(fs::exists(Unpacked("extra/f3.txt")));
            for (const std::string& text : {std::string(GameStartController::kUnpackingText) + "1",
                                            std::string(GameStartController::kUnpackingText) + "2",
                                            std::string(GameStartController::kUnpackedText)})
                EXPECT_TRUE(shown.count(text)) << text;
            EXPECT_FALSE(shown.count(std::string(GameStartController::kUnpackingText) + "3"));
        }
        EXPECT_EQ(engine::Prefs::HasKey(jex::GameConfig::LocalResVersionKey()), c.dataFails);
        EXPECT_FALSE(engine::Prefs::HasKey(jex::GameConfig::LocalSubVersionKey()));
        EXPECT_FALSE(HandedOver());

        // Closing the dialog starts the whole road over, with the configuration fetched again.
        ASSERT_EQ(Count("[config url]:"), 1u);
        jex::UI::Dialog::Hide(jex::DialogState::CLOSE);
        ASSERT_TRUE(Until([&] { return Count("[config url]:") == 2; }));
    }
}

// Off Wi-Fi a resource patch above 15 MB asks first: OK fetches it; Cancel or Close skip it for this
// start only (the data patch still comes, and the next start asks again).
TEST_F(PatchRoad, ALargeResourcePatchAsksFirstOffWifi) {
    const struct {
        jex::DialogState press;
        const char* notice;
    } cases[] = {
        {jex::DialogState::OK, "the notice from the resource patch"},
        {jex::DialogState::CANCEL, "the notice packaged with the application"},
        {jex::DialogState::CLOSE, "the notice packaged with the application"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.press));
        TearDown();
        SetUp();
        engine::Application::SetInternetReachability(
            engine::NetworkReachability::ReachableViaCarrierDataNetwork);
        // The sample's archive and signature under a version that announces 20,480 KB.
        const fs::path small = Archive("res");
        resVersion = "big_20480";
        fs::copy_file(small, Archive("res"));
        fs::copy_file(small.string() + ".sig", Archive("res").string() + ".sig");
        jextest::SamplePackage::EditSection(
            Domain(), [&](nlohmann::json& s) { s["1705"] = dataVersion + "|" + resVersion; });
        Serve();
        Boot();
        ASSERT_TRUE(Until([] { return DialogText() == "为了更好的游戏体验，需要更新下载20.0M的增量包。"; }));
        EXPECT_EQ(Count("download:"), 0u);
        jex::UI::Dialog::Hide(c.press);
        ASSERT_TRUE(Until([&] {
            return Screen(std::string("main: the data patch's scripts are running; notice:, ") + c.notice);
        })) << ScreenLog();
        const bool fetched = c.press == jex::DialogState::OK;
        EXPECT_EQ(Count("download:" + Url("res")), fetched ? 1u : 0u);
        EXPECT_EQ(Count("download:" + Url("data")), 1u);
        EXPECT_EQ(GameStartController::PatchNeeded(jex::PatchKind::Resource), !fetched);
    }
}

// No time-out: while the archive stalls, frames go on and the status line holds at what has come;
// released, the download finishes and the road goes on.
TEST_F(PatchRoad, AStalledDownloadHoldsTheStatusLineUntilReleased) {
    Serve({"stall=/android1705/res_*.zip"});
    Boot();
    ASSERT_TRUE(Until([] { return StatusLine().starts_with(GameStartController::kResDownloadText); }));
    const std::string none = std::string(GameStartController::kResDownloadText) + "0%";
    ASSERT_TRUE(Until([&] { return StatusLine() != none; }, 0.25));  // what the server sends has come
    const std::string held = StatusLine();
    EXPECT_EQ(held, std::string(GameStartController::kResDownloadText) + "50%");  // the half it sends
    const auto frames = engine::Time::frameCount();
    Step(600, 0.25);  // two and a half minutes of game time
    EXPECT_EQ(engine::Time::frameCount(), frames + 600);
    EXPECT_EQ(StatusLine(), held);
    EXPECT_EQ(Count("download:" + Url("res")), 1u);
    EXPECT_FALSE(HandedOver());

    content->Signal(SIGUSR1);
    ASSERT_TRUE(Until([this] { return Screen(kPatchedLine); })) << ScreenLog();
    EXPECT_EQ(Count("download:" + Url("res")), 1u);
}

class UpdateRoad : public PatchRoad {
  public:
    void SetUp() override {
        PatchRoad::SetUp();
        phone = Phone{};
        phone.Install();
    }
    void Document(const nlohmann::json& section) {
        jextest::SamplePackage::EditSection(Domain(), [&](nlohmann::json& s) { s.update(section); });
        Serve();
    }
    Phone phone;
};

// The package road: the phone is asked once, and the status line and bar follow its progress codes.
TEST_F(UpdateRoad, ThePackageRoadFollowsThePhonesProgress) {
    const struct {
        std::int32_t code;
        std::string status;  // after the code; empty: as it was
        bool quits;
    } cases[] = {
        {GameStartController::kApkPaused, GameStartController::kApkPausedText, false},
        {GameStartController::kApkCancelled, GameStartController::kApkCancelledText, true},
        {-7, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        TearDown();
        SetUp();
        Document({{"open", "1"}, {"minVersion", 1800}, {"apkSize", 85}, {"apkName", "game_1800"}});
        Boot();
        const std::string preparing = std::string(GameStartController::kApkPreparingText) + "0%";
        ASSERT_TRUE(Until([&] { return StatusLine() == preparing; }));
        Step(30);
        EXPECT_EQ(StatusLine(), preparing);
        ASSERT_EQ(*phone.asked,
                  std::vector<std::string>{"http://127.0.0.1:" + std::to_string(content->port()) +
                                           "/game_1800.apk 85.0M"});
        *phone.progress = 37;
        Step(2);
        const std::string downloading = std::string(GameStartController::kApkDownloadingText) + "37%";
        EXPECT_EQ(StatusLine(), downloading);
        EXPECT_NEAR(Fill(), 0.37f, 1e-6);

        *phone.progress = c.code;
        Step(3);
        EXPECT_EQ(StatusLine(), c.status.empty() ? downloading : c.status);
        EXPECT_EQ(engine::Application::quitRequested(), c.quits);
        if (!c.quits) {
            EXPECT_FLOAT_EQ(Fill(), 1);
            *phone.progress = 50;  // the road has ended: nothing follows the phone any more
            Step(3);
            EXPECT_EQ(StatusLine(), c.status.empty() ? downloading : c.status);
        }
        EXPECT_EQ(phone.asked->size(), 1u);
        EXPECT_EQ(Count("download:"), 0u);
        EXPECT_FALSE(HandedOver());
    }
}

// The link road: Cancel quits, OK opens an allowed link and nothing follows; a link of another
// scheme is not opened, and the patch road follows as without one. No update due: the patch road.
TEST_F(UpdateRoad, TheLinkRoadOpensAnAllowedLinkOrQuits) {
    const struct {
        nlohmann::json section;
        std::optional<jex::DialogState> press;  // none: no dialog is due
        std::vector<std::string> opened;
        bool quits;
        bool patches;
    } cases[] = {
        {{{"open", "1"}, {"minVersion", 1800}, {"appurl", "https://example.com/get"}},
         jex::DialogState::CANCEL,
         {},
         true,
         false},
        {{{"open", "1"}, {"minVersion", 1800}, {"appurl", "HTTPS://example.com/get"}},
         jex::DialogState::OK,
         {"HTTPS://example.com/get"},
         false,
         false},
        {{{"open", "1"}, {"minVersion", 1800}, {"appurl", "market://details?id=x"}},
         jex::DialogState::OK,
         {"market://details?id=x"},
         false,
         false},
        {{{"open", "1"}, {"minVersion", 1800}, {"appurl", "file:///sdcard/x.apk"}},
         jex::DialogState::OK,
         {},
         false,
         true},
        {{{"open", "1"}, {"minVersion", 1705}, {"appurl", "https://example.com/get"}},
         std::nullopt,
         {},
         false,
         true},
        {{{"open", "1"}, {"minVersion", 1705}, {"apkSize", 85}}, std::nullopt, {}, false, true},
        {{{"open", "1"}, {"minVersion", 1800}}, std::nullopt, {}, false, true},  // no package size
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section.dump());
        TearDown();
        SetUp();
        Document(c.section);
        Boot();
        if (c.press) {
            ASSERT_TRUE(Until([] { return DialogText() == GameStartController::kUpdateAppText; }));
            jex::UI::Dialog::Hide(*c.press);
        }
        if (c.patches) {
            ASSERT_TRUE(Until([this] { return Screen(kPatchedLine); })) << ScreenLog();
        } else {
            Step(120);
            EXPECT_FALSE(HandedOver());
        }
        EXPECT_EQ(engine::Application::openedUrls(), c.opened);
        EXPECT_EQ(engine::Application::quitRequested(), c.quits);
        EXPECT_TRUE(phone.asked->empty());
    }
}

}  // namespace
