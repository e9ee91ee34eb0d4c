// The bridge to the phone's Java side: classes and objects called by name with typed arguments and
// results, Java exceptions, the call log, and the answers that come back as platform messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "platform/engine/Application.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StaticReset.h"
#include "platform/java/JavaClass.h"
#include "platform/java/SimpleJava.h"
#include "tests/support/TestEngine.h"

namespace {

using namespace jexjava;
using Texts = std::vector<std::string>;

// A receiver of platform messages that records what reached it.
class Receiver : public engine::Component {
    JEX_COMPONENT(Receiver)
  public:
    std::vector<std::string> got;
};
JEX_DEFINE_COMPONENT(Receiver, engine::Component, "Test.JavaReceiver", nullptr)

// What the exception that op throws says, or "" when it throws none.
template <class F>
std::string Thrown(F&& op) {
    try {
        op();
    } catch (const JavaException& e) {
        return e.what();
    }
    return "";
}

class JavaBridgeTest : public jextest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto tools = std::make_shared<SimpleJavaClass>("com.example.Tools");
        tools->Static("count", {}, [](const JavaArgs&) -> JavaValue { return std::int32_t{7}; })
            .Static("big", {}, [](const JavaArgs&) -> JavaValue { return std::int64_t{1} << 40; })
            .Static("yes", {}, [](const JavaArgs&) -> JavaValue { return true; })
            .Static("nothing", {}, [](const JavaArgs&) -> JavaValue { return nullptr; })
            .Static("join", {JavaType::String, JavaType::Int},
                    [](const JavaArgs& a) -> JavaValue {
                        auto* s = std::get_if<std::string>(&a[0]);
                        return (s ? *s : std::string("null")) + ":" +
                               std::to_string(std::get<std::int32_t>(a[1]));
                    })
            .Static("join", {JavaType::String, JavaType::Long},
                    [](const JavaArgs& a) -> JavaValue {
                        return std::get<std::string>(a[0]) + "L" +
                               std::to_string(std::get<std::int64_t>(a[1]));
                    })
            .Static("fail", {},
                    [](const JavaArgs&) -> JavaValue {
                        throw JavaException("java.lang.IllegalStateException", "not now");
                    })
            .StaticField("level", std::int32_t{3})
            .Constructor({JavaType::String}, [this](const JavaArgs& a) -> JavaInstancePtr {
                auto o = std::make_shared<SimpleJavaObject>("com.example.Tools");
                o->Field("name", a[0]);
                o->Method("hello", {JavaType::Boolean}, [this](const JavaArgs& b) -> JavaValue {
                    // The answer comes later, as a platform message.
                    JavaBridge::SendMessage("_Singleton_", "Answer", std::get<bool>(b[0]) ? "loud" : "soft");
                    ++hellos;
                    return nullptr;
                });
                return o;
            });
        side = std::make_shared<SimpleJavaSide>();
        side->Add(tools).OnEveryFrame([this] { ++frames; });
        JavaBridge::Install(side);
    }

    std::shared_ptr<SimpleJavaSide> side;
    int frames = 0;
    int hellos = 0;
};

TEST_F(JavaBridgeTest, WithoutASideNoClassIsFound) {
    JavaBridge::Install(nullptr);
    EXPECT_EQ(Thrown([] { JavaClass c("com.example.Tools"); }),
              "java.lang.ClassNotFoundException: com.example.Tools");
    EXPECT_EQ(JavaBridge::CallTexts(),
              (Texts{"class com.example.Tools threw java.lang.ClassNotFoundException: com.example.Tools"}));
    // The static reset puts the empty side back too.
    JavaBridge::Install(side);
    engine::ResetStatics();
    EXPECT_TRUE(JavaBridge::Calls().empty());
    EXPECT_NE(Thrown([] { JavaClass c("com.example.Tools"); }), "");
}

TEST_F(JavaBridgeTest, StaticCallsAnswerWithTheTypesTheirSignaturesGive) {
    JavaClass tools("com.example.Tools");
    EXPECT_EQ(tools.CallStatic<std::int32_t>("count"), 7);
    EXPECT_EQ(tools.CallStatic<std::int64_t>("big"), std::int64_t{1} << 40);
    EXPECT_TRUE(tools.CallStatic<bool>("yes"));
    EXPECT_TRUE(tools.CallStatic<JavaObject>("nothing").isNull());
    EXPECT_EQ(tools.CallStatic<std::string>("nothing"), "");  // a null String reads as empty
    EXPECT_EQ(tools.GetStatic<std::int32_t>("level"), 3);
    tools.SetStatic("level", std::int32_t{4});
    EXPECT_EQ(tools.GetStatic<std::int32_t>("level"), 4);
    // Overloads are told apart by the argument types: int and long are two signatures, and null
    // passes for a String.
    EXPECT_EQ(tools.CallStatic<std::string>("join", "a", std::int32_t{5}), "a:5");
    EXPECT_EQ(tools.CallStatic<std::string>("join", "a", std::int64_t{5}), "aL5");
    EXPECT_EQ(tools.CallStatic<std::string>("join", nullptr, std::int32_t{1}), "null:1");
    tools.CallStatic("count");  // a result nobody reads

    struct Case {
        std::function<void()> call;
        std::string thrown;
    };
    const Case refused[] = {
        {[&] { tools.CallStatic<bool>("count"); },
         "java.lang.NoSuchMethodError: com.example.Tools.count answers with int, not with boolean"},
        {[&] { tools.CallStatic<std::int64_t>("count"); },
         "java.lang.NoSuchMethodError: com.example.Tools.count answers with int, not with long"},
        {[&] { tools.CallStatic<std::string>("join", true, std::int32_t{1}); },
         "java.lang.NoSuchMethodError: com.example.Tools.join(boolean, int)"},
        {[&] { tools.CallStatic<std::string>("join", "a"); },
         "java.lang.NoSuchMethodError: com.example.Tools.join(String)"},
        {[&] { tools.CallStatic("missing"); }, "java.lang.NoSuchMethodError: com.example.Tools.missing()"},
        {[&] { tools.GetStatic<std::int32_t>("missing"); },
         "java.lang.NoSuchFieldError: com.example.Tools.missing"},
        {[&] { tools.CallStatic("fail"); }, "java.lang.IllegalStateException: not now"},
        {[&] { tools.New(std::int32_t{1}); }, "java.lang.NoSuchMethodError: com.example.Tools.<init>(int)"},
        {[&] { JavaObject().Call("hello", true); },
         "java.lang.NullPointerException: the member hello was used on a null object"},
    };
    for (const auto& c : refused) EXPECT_EQ(Thrown(c.call), c.thrown);

    auto log = JavaBridge::CallTexts();
    ASSERT_GE(log.size(), 13u);
    EXPECT_EQ(log[0], "class com.example.Tools");
    EXPECT_EQ(log[1], "com.example.Tools.count()");
    EXPECT_EQ(log[6], "com.example.Tools.level");
    EXPECT_EQ(log[7], "com.example.Tools.level = 4");
    EXPECT_EQ(log[9], "com.example.Tools.join(\"a\", 5)");
    EXPECT_EQ(log[10], "com.example.Tools.join(\"a\", 5L)");
    EXPECT_EQ(log[11], "com.example.Tools.join(null, 1)");
    // A call that threw is logged with what it threw; a wrong result type is found after the call.
    EXPECT_EQ(log[13], "com.example.Tools.count()");
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "com.example.Tools.fail() threw java.lang.IllegalStateException: not now"),
              log.end());
    EXPECT_EQ(log.back(),
              "null#hello(true) threw java.lang.NullPointerException: the member hello was used on a null "
              "object");
}

TEST_F(JavaBridgeTest, AnswersComeBackAsPlatformMessagesInALaterFrame) {
    auto* root = engine::SceneObject::Create("_Singleton_");
    auto* declared = root->AddComponent<Receiver>();
    auto* other = root->AddComponent<Receiver>();
    declared->DeclareMessage("Answer", std::function<void(const std::string&)>(
                                           [declared](const std::string& s) { declared->got.push_back(s); }));

    JavaClass tools("com.example.Tools");
    JavaObject obj = tools.New("box");
    EXPECT_EQ(obj.className(), "com.example.Tools");
    EXPECT_EQ(obj.Get<std::string>("name"), "box");
    obj.Call("hello", true);
    EXPECT_EQ(hellos, 1);
    EXPECT_TRUE(declared->got.empty());  // not during the call
    Step();
    EXPECT_EQ(declared->got, (Texts{"loud"}));
    EXPECT_TRUE(other->got.empty());

    // From another thread as well; and a name that nobody declared reaches nothing.
    std::thread t([] {
        JavaBridge::SendMessage("_Singleton_", "Answer", "from a thread");
        JavaBridge::SendMessage("_Singleton_", "DoString", "os.exit(3)");
    });
    t.join();
    Step();
    EXPECT_EQ(declared->got, (Texts{"loud", "from a thread"}));
    EXPECT_TRUE(Logged(engine::LogType::Warning, "Platform message DoString has no receiver on _Singleton_"));

    auto log = JavaBridge::CallTexts();
    EXPECT_EQ(log, (Texts{"class com.example.Tools", "new com.example.Tools(\"box\")",
                          "com.example.Tools#name", "com.example.Tools#hello(true)"}));
}

TEST_F(JavaBridgeTest, TheSideMovesOnOnceAFrame) {
    Step(3);
    EXPECT_EQ(frames, 3);
    JavaBridge::Install(nullptr);
    Step();
    EXPECT_EQ(frames, 3);
}

using Device = jextest::EngineTest;

TEST_F(Device, TheUniqueIdentifierIsKeptInThePersistentFolder) {
    const std::string id = engine::SystemInfo::deviceUniqueIdentifier();
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_TRUE(std::filesystem::exists(persistent() + "/.engine/device_id"));
    engine::ResetStatics();
    engine::Application::SetFolders(persistent(), package());
    EXPECT_EQ(engine::SystemInfo::deviceUniqueIdentifier(), id);  // the next run, the same device

    // Another data folder is another device; a damaged file gets a fresh identifier.
    const std::string other = (root() / "other").string();
    engine::Application::SetFolders(other, package());
    const std::string second = engine::SystemInfo::deviceUniqueIdentifier();
    EXPECT_NE(second, id);
    jextest::WriteFile(other + "/.engine/device_id", "not an id\n");
    engine::ResetStatics();
    engine::Application::SetFolders(other, package());
    const std::string third = engine::SystemInfo::deviceUniqueIdentifier();
    EXPECT_EQ(third.size(), 32u);
    EXPECT_NE(third, second);

    engine::SystemInfo::SetDeviceUniqueIdentifier("given");
    EXPECT_EQ(engine::SystemInfo::deviceUniqueIdentifier(), "given");
}

TEST_F(Device, OpenedUrlsAreLoggedAndKeptAndTheScreenSleepsByTheSystemSetting) {
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::SleepTimeout::SystemSetting);
    engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
    EXPECT_EQ(engine::Screen::sleepTimeout(), -1);
    engine::Application::OpenURL("https://store.example.com/game");
    EXPECT_EQ(engine::Application::openedUrls(), (Texts{"https://store.example.com/game"}));
    EXPECT_TRUE(Logged(engine::LogType::Info, "Application.OpenURL: https://store.example.com/game"));
    engine::ResetStatics();
    EXPECT_TRUE(engine::Application::openedUrls().empty());
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::SleepTimeout::SystemSetting);
}

}  // namespace
