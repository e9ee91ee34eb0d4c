// The native bridge: NativeManager on the root forwarding to the phone's Java side through
// NativeAndroid, phones that lack a part or throw, the platform message "SpeechResult", and the one
// script-backed component that may be read before the script host is ready.
#include <gtest/gtest.h>

#include <jex/build_settings.h>

#include "foundation/JexDebug.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/java/JavaBridge.h"
#include "platform/java/SimpleJava.h"
#include "script/JexGameManager.h"
#include "script/JexSingleton.h"
#include "script/NativeAndroid.h"
#include "script/NativeEditor.h"
#include "script/NativeManager.h"
#include "tests/script/ScriptHostFixture.h"

using namespace jex;
using namespace jexjava;
using engine::LogType;
using engine::SceneObject;
using Texts = std::vector<std::string>;

namespace {

// Taken from the build settings, so the expected call texts follow the configured class.
const std::string kSpeech = build::kSpeechClass;
const std::string kActivity = "com.example.jexgame.MainActivity";

// The native manager's module as a game writes it: a class whose instance keeps what the phone said.
const char* kLuaNativeManager = R"LUA(
local class = require "game.class"
local LuaNativeManager = class("LuaNativeManager")
function LuaNativeManager:on_start() events[#events + 1] = "native:on_start" end
function LuaNativeManager:SpeechResult(text) events[#events + 1] = "speech:[" .. text .. "]" end
return LuaNativeManager()
)LUA";

// What a phone offers, part by part.
struct Phone {
    // When false, the class is not added to the Java side, and looking it up ends in a
    // ClassNotFoundException.
    bool speechClass = true;
    bool speechThrows = false;  // "instance" throws
    // Without the player class there is no way to the activity either, whatever the activity field
    // says.
    bool playerClass = true;
    bool activity = true;         // "currentActivity" holds one (else null)
    bool progressThrows = false;  // "getDownloadProgress" throws
    std::int32_t progress = 42;
    bool wifi = true;
};

// Builds a Java side from the description and puts it in place through a static call, so it has to
// run before the NativeAndroid that is to use it is built.
void Install(const Phone& p) {
    auto side = std::make_shared<SimpleJavaSide>();
    // Stands for a Java method without a result: the call is recorded and answered with null.
    auto nothing = [](const JavaArgs&) -> JavaValue { return nullptr; };
    if (p.speechClass) {
        auto recognizer = std::make_shared<SimpleJavaObject>(kSpeech);
        recognizer->Method("StartRecognize", {}, nothing).Method("StopRecognize", {}, nothing);
        auto speech = std::make_shared<SimpleJavaClass>(kSpeech);
        // The lambda runs long after Install has returned, so it holds the recognizer by shared
        // pointer and the phone by value; callers often pass a temporary Phone.
        speech->Static("instance", {}, [recognizer, p](const JavaArgs&) -> JavaValue {
            // The class is found and only its instance fails, so the record shows a successful
            // class look-up before the throwing call.
            if (p.speechThrows) throw JavaException("java.lang.UnsatisfiedLinkError", "no speech engine");
            return recognizer;
        });
        side->Add(speech);
    }
    if (p.playerClass) {
        auto activity = std::make_shared<SimpleJavaObject>(kActivity);
        activity->Method("downloadApk", {JavaType::String, JavaType::String}, nothing)
            .Method("getDownloadProgress", {},
                    [p](const JavaArgs&) -> JavaValue {
                        if (p.progressThrows)
                            throw JavaException("java.lang.IllegalStateException", "no download");
                        return p.progress;
                    })
            .Method("isWifi", {}, [p](const JavaArgs&) -> JavaValue { return p.wifi; })
            .Method("testJavaCrash", {}, [](const JavaArgs&) -> JavaValue {
                // Throws on each phone, with no switch for it, since throwing is all this method
                // is for.
                throw JavaException("java.lang.RuntimeException", "crash test");
            });
        auto player = std::make_shared<SimpleJavaClass>(kPlayerClass);
        // A field that holds null differs from a missing class: reading it succeeds, and the
        // bridge logs nothing for it.
        player->StaticField("currentActivity", p.activity ? JavaValue(JavaInstancePtr(activity)) : nullptr);
        side->Add(player);
    }
    JavaBridge::Install(side);
}

// Counts the loads of the scene "start", which show whether a component created before the scripts
// sent the game back to its beginning.
class NativeBridge : public jextest::ScriptHostTest {
  protected:
    void SetUp() override {
        ScriptHostTest::SetUp();
        engine::SystemInfo::SetDeviceUniqueIdentifier("0123456789abcdef0123456789abcdef");
        // The builder captures this fixture, so it must not run after the test is over. It builds
        // nothing and only counts.
        engine::SceneManager::RegisterBuilder("start", [this] { ++startScenes; });
    }
    // The default "main" keeps an existing events list, so a reload adds to it instead of hiding
    // what came before. A test can hand in its own "main"; the class helper is the sample game's
    // real file.
    void InstallGame(const std::string& main = "events = events or {}\nevents[#events + 1] = 'main'") {
        InstallScripts({{"main", main},
                        {"game.class", jextest::ReadFile(JEX_SAMPLE_DIR "/scripts/game/class.lua")},
                        {"game.LuaNativeManager", kLuaNativeManager}});
    }
    int startScenes = 0;
};

}  // namespace

TEST_F(NativeBridge, ForwardsEveryRequestToTheJavaSide) {
    Install(Phone{});
    InstallGame();
    StartLua();
    // Cleared before the first Instance(), so the list checked below also holds the set-up calls
    // that creating the manager causes.
    JavaBridge::ClearCalls();
    NativeManager* m = NativeManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(NativeManager::Instance(), m);
    EXPECT_EQ(m->LuaClassName(), "game.LuaNativeManager");
    // On this build the manager has to pick the phone's side and not NativeEditor.
    EXPECT_NE(dynamic_cast<NativeAndroid*>(m->nativeObj()), nullptr);
    m->Init();
    m->DownloadAPK("http://cdn.example.com/game_1800.apk", "85.0M");
    EXPECT_EQ(m->GetDownloadApkProgress(), 42);
    EXPECT_TRUE(m->isWifi());
    m->InitSpeech("app-1");  // no Java call
    m->StartRecognize();
    m->StopRecognize();
    EXPECT_EQ(m->GetUniqueIdentifier(), "0123456789abcdef0123456789abcdef");
    // The first four entries are the set-up and appear once: the recognizer and the activity are
    // fetched in advance and reused for each request. Init and GetUniqueIdentifier leave no entry,
    // since they ask nothing of Java.
    EXPECT_EQ(JavaBridge::CallTexts(),
              (Texts{"class " + kSpeech, kSpeech + ".instance()", std::string("class ") + kPlayerClass,
                     std::string(kPlayerClass) + ".currentActivity",
                     kActivity + "#downloadApk(\"http://cdn.example.com/game_1800.apk\", \"85.0M\")",
                     kActivity + "#getDownloadProgress()", kActivity + "#isWifi()",
                     kSpeech + "#StartRecognize()", kSpeech + "#StopRecognize()"}));
    EXPECT_EQ(TakeEvents(), (Texts{"main", "native:on_start"}));
}

TEST_F(NativeBridge, APhoneThatLacksAPartDegradesAndNeverThrowsForIt) {
    const std::string noSpeech = "java.lang.ClassNotFoundException: " + kSpeech + " Exception caught.";
    const struct Case {
        const char* what;
        Phone phone;
        // The same line is expected in the engine's error log and in JexDebug. An empty text means
        // that both must stay empty.
        std::string logged;  // the set-up's line, or empty
        bool wifi;
        std::int32_t progress;
        // Compared as a whole, order included. The set-up asks for the speech part first and stops
        // at its first exception, so without speech the player class is never asked for. The other
        // way round, a missing player class leaves StartRecognize working, because the recognizer
        // was fetched before the failure.
        Texts calls;  // every call the bridge makes, set-up first
    } cases[] = {
        {"no speech class: the activity is not fetched either",
         Phone{.speechClass = false},
         noSpeech,
         false,
         0,
         {"class " + kSpeech + " threw java.lang.ClassNotFoundException: " + kSpeech}},
        {"the speech class's instance throws",
         Phone{.speechThrows = true},
         "java.lang.UnsatisfiedLinkError: no speech engine Exception caught.",
         false,
         0,
         {"class " + kSpeech,
          kSpeech + ".instance() threw java.lang.UnsatisfiedLinkError: no speech engine"}},
        {"no player class",
         Phone{.playerClass = false},
         std::string("java.lang.ClassNotFoundException: ") + kPlayerClass + " Exception caught.",
         false,
         0,
         {"class " + kSpeech, kSpeech + ".instance()",
          std::string("class ") + kPlayerClass + " threw java.lang.ClassNotFoundException: " + kPlayerClass,
          kSpeech + "#StartRecognize()"}},
        {"no current activity",
         Phone{.activity = false},
         "",
         false,
         0,
         {"class " + kSpeech, kSpeech + ".instance()", std::string("class ") + kPlayerClass,
          std::string(kPlayerClass) + ".currentActivity", kSpeech + "#StartRecognize()"}},
        {"everything there, not on Wi-Fi, 7 %",
         Phone{.progress = 7, .wifi = false},
         "",
         false,
         7,
         {"class " + kSpeech, kSpeech + ".instance()", std::string("class ") + kPlayerClass,
          std::string(kPlayerClass) + ".currentActivity", kActivity + "#downloadApk(\"u\", \"1.0M\")",
          kActivity + "#isWifi()", kActivity + "#getDownloadProgress()", kSpeech + "#StartRecognize()"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The logs and the call record are static and outlive a pass of the loop, so they are
        // emptied before each case.
        engine::Log::Clear();
        JexDebug::Clear();
        JavaBridge::ClearCalls();
        Install(c.phone);
        // Built directly, without manager or scripts. The set-up runs here, so the phone must
        // already be installed.
        NativeAndroid native;
        // Without an activity the request is dropped in silence: no call is recorded and nothing
        // is thrown.
        native.DownloadAPK("u", "1.0M");
        EXPECT_EQ(native.isWifi(), c.wifi);
        EXPECT_EQ(native.DownloadAPKProgress(), c.progress);
        native.StartRecognize();
        native.InitSpeech("x");
        EXPECT_EQ(native.GetUniqueIdentifier(), "0123456789abcdef0123456789abcdef");
        EXPECT_EQ(JavaBridge::CallTexts(), c.calls);
        // A phone whose activity is null belongs here too: it lacks a part, yet no exception
        // occurred that could be logged.
        if (c.logged.empty()) {
            EXPECT_TRUE(Lines(LogType::Error).empty());
            EXPECT_TRUE(JexDebug::mLines().empty());
        } else {
            EXPECT_EQ(Lines(LogType::Error), (Texts{c.logged}));
            ASSERT_EQ(JexDebug::mLines().size(), 1u);
            EXPECT_EQ(JexDebug::mLines().back(), c.logged);
        }
    }
}

// Exceptions in the set-up are caught and logged, but those of a later call on a working object
// pass through to whoever made the call.
TEST_F(NativeBridge, ExceptionsOfJavaCallsReachTheCallerAndScripts) {
    Install(Phone{.progressThrows = true});
    NativeAndroid native;
    EXPECT_THROW(native.DownloadAPKProgress(), JavaException);
    EXPECT_THROW(native.testJavaCrash(), JavaException);

    // pcall sees the Java exception as an ordinary Lua error and gets its text. The two requests
    // after it show that the manager is still usable. This "main" replaces the default one, so no
    // "main" event is recorded.
    InstallGame(R"LUA(
        events = {}
        local ok, err = pcall(function() return NativeManager.Instance:GetDownloadApkProgress() end)
        events[#events + 1] = tostring(ok) .. " " .. tostring(err)
        events[#events + 1] = "wifi " .. tostring(NativeManager.Instance:isWifi())
        events[#events + 1] = "id " .. NativeManager.Instance:GetUniqueIdentifier()
    )LUA");
    StartLua();
    auto events = TakeEvents();
    // on_start and the three lines that the script adds; the checks below index all four.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0], "native:on_start");  // made in "main" while the host is ready: attached at once
    EXPECT_NE(events[1].find("false "), std::string::npos) << events[1];
    EXPECT_NE(events[1].find("java.lang.IllegalStateException: no download"), std::string::npos) << events[1];
    EXPECT_EQ(events[2], "wifi true");
    EXPECT_EQ(events[3], "id 0123456789abcdef0123456789abcdef");
    Step(2);
    EXPECT_TRUE(TakeEvents().empty());  // attached once, not again after "main"
}

TEST_F(NativeBridge, SpeechResultReachesTheScriptAndNoOtherMessageRunsAnything) {
    Install(Phone{});
    InstallGame();
    StartLua();
    // Creates the component and attaches its script; the events of that are then thrown away, so
    // that only messages are left to see.
    NativeManager::Instance();
    TakeEvents();
    JavaBridge::SendMessage("_Singleton_", "SpeechResult", "");
    JavaBridge::SendMessage("_Singleton_", "SpeechResult", "你好, world");
    // Members that the bridge does not name as receivers are out of reach of the Java side.
    for (const char* member : {"DoString", "DoFile", "GetLuaFunction", "Init", "DownloadAPK", "on_start"})
        JavaBridge::SendMessage("_Singleton_", member, "events[#events + 1] = 'ran'");
    EXPECT_TRUE(TakeEvents().empty());  // delivered on the main loop, in the next frame
    Step();
    // An empty text is still a message and is delivered, UTF-8 arrives unchanged, and both keep
    // the order of sending. The other messages carried Lua code that would have added 'ran', so
    // its absence shows that none of it was executed.
    EXPECT_EQ(TakeEvents(), (Texts{"speech:[]", "speech:[你好, world]"}));
    EXPECT_TRUE(Logged(LogType::Warning, "Platform message DoString has no receiver on _Singleton_"));
}

TEST_F(NativeBridge, ReadBeforeTheScriptHostIsReadyItLoadsNoSceneAndAttachesAfterMain) {
    Install(Phone{});
    InstallGame();
    // The start-up's update road: the Lua manager does not exist yet.
    NativeManager* m = NativeManager::Instance();
    ASSERT_NE(m, nullptr);
    // FindSingleTon only looks. Instance() would create the manager and so destroy the situation
    // this test is about.
    EXPECT_EQ(JexSingleton::FindSingleTon<JexLuaManager>(), nullptr);
    EXPECT_EQ(m->GetDownloadApkProgress(), 42);  // usable at once
    Step(3);
    EXPECT_EQ(startScenes, 0);
    // After three frames the component is alive but has no table: it waits instead of loading the
    // start scene.
    EXPECT_TRUE(m->GetLuaTable().isNull());
    EXPECT_EQ(JexSingleton::FindSingleTon<JexLuaManager>(), nullptr);

    // A message before the scripts reaches the manager, which has no script to call yet.
    JavaBridge::SendMessage("_Singleton_", "SpeechResult", "early");
    // Delivers the early message while no script is attached. It is not kept for later: the events
    // checked after the start have no "speech:[early]".
    Step();

    StartLua();
    EXPECT_FALSE(m->GetLuaTable().isNull());
    EXPECT_EQ(TakeEvents(), (Texts{"main", "native:on_start"}));  // right after "main"
    JavaBridge::SendMessage("_Singleton_", "SpeechResult", "late");
    Step();
    EXPECT_EQ(TakeEvents(), (Texts{"speech:[late]"}));
    EXPECT_EQ(startScenes, 0);
    // Attaching late completes the component that was already there and adds no second one.
    EXPECT_EQ(JexSingleton::SingletonObject()->GetComponents<NativeManager>().size(), 1u);

    // A reload runs "main" again and leaves the attached table as it is.
    auto table = m->GetLuaTable();
    JexLuaManager::Instance()->Init(nullptr);
    // TakeEvents has emptied the list, so the first entry in it means that "main" has run again.
    ASSERT_TRUE(StepUntil([] { return !GlobalList("events").empty(); }));
    // Without "native:on_start" here, the module was not run anew for the component.
    EXPECT_EQ(TakeEvents(), (Texts{"main"}));
    EXPECT_EQ(m->GetLuaTable(), table);
}

// The contrast to the test before: a JexGameManager made too early loads the start scene once, and
// a NativeManager added to the same root does not raise the count.
TEST_F(NativeBridge, EveryOtherScriptBackedComponentKeepsTheStartSceneRule) {
    Install(Phone{});
    InstallGame();
    JexGameManager::Instance();  // before the scripts: starts over from the scene "start"
    Step();
    EXPECT_EQ(startScenes, 1);
    NativeManager::Instance();
    Step();
    EXPECT_EQ(startScenes, 1);
}

TEST_F(NativeBridge, DestroyedBeforeTheScriptsItWaitsForNothing) {
    Install(Phone{});
    InstallGame();
    NativeManager* m = NativeManager::Instance();
    // The component has put itself on the list of those to be called after "main".
    EXPECT_EQ(JexLuaManager::MainHasRun().size(), 1u);
    engine::DestroyImmediate(m);
    // Destroying it must take the entry back at once; otherwise the end of "main" would call into
    // a component that is gone.
    EXPECT_EQ(JexLuaManager::MainHasRun().size(), 0u);
    StartLua();
    EXPECT_EQ(TakeEvents(), (Texts{"main"}));
}

// A plain TEST, without the script host: the editor's side needs neither Java nor Lua.
TEST(NativeEditorTest, AnswersWithoutAPhone) {
    engine::SystemInfo::SetDeviceUniqueIdentifier("editor-device");
    NativeEditor e;
    e.DownloadAPK("u", "1.0M");
    e.StartRecognize();
    e.StopRecognize();
    e.InitSpeech("x");
    EXPECT_TRUE(e.isWifi());
    // The download request above starts nothing, so the progress stays at 0.
    EXPECT_EQ(e.DownloadAPKProgress(), 0);
    EXPECT_EQ(e.GetUniqueIdentifier(), "editor-device");
    // The identifier is static and no fixture resets it here, so the test clears it for those that
    // run after it in the same process.
    engine::SystemInfo::SetDeviceUniqueIdentifier("");
}
