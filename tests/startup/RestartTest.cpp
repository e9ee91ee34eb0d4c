// The game's restart: what goes in the frame of the call, the order of the root's destruction and the
// end-of-frame step that clears its destroyed state, and what the next frame starts afresh.
#include <gtest/gtest.h>

#include "foundation/JexDebug.h"
#include "platform/engine/Overlay.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "script/JexSingleton.h"
#include "tests/startup/BundleFixture.h"

using engine::Ref;
using engine::SceneObject;
using jex::JexSingleton;
using Manager = jex::AssetBundleManager;

namespace {
// Notes, when its object goes and at the end of the frame after it was made, what the persistent
// root's destroyed state was.
class RestartProbe : public engine::Component {
    JEX_COMPONENT(RestartProbe)
  public:
    static inline std::vector<std::string> notes;
    void WatchEndOfFrame() { StartRoutine(Watch()); }

  protected:
    void OnDestroy() override {
        notes.push_back(sceneObject()->name() + " destroyed in frame " +
                        std::to_string(engine::Time::frameCount()) + ", IsDestroy " +
                        (JexSingleton::IsDestroy() ? "true" : "false"));
    }

  private:
    engine::Routine Watch() {
        co_await engine::WaitForEndOfFrame();
        notes.push_back("end of frame " + std::to_string(engine::Time::frameCount()) + ", IsDestroy " +
                        (JexSingleton::IsDestroy() ? "true" : "false"));
    }
};
JEX_DEFINE_COMPONENT(RestartProbe, engine::Component, "RestartProbe", nullptr)
}  // namespace

class Restart : public jextest::BundleTest {
  protected:
    void SetUp() override {
        jextest::BundleTest::SetUp();
        RestartProbe::notes.clear();
        engine::SceneManager::RegisterBuilder("start", [this] { ++starts; });
    }
    int starts = 0;
};

TEST_F(Restart, RootGoesBeforeTheEndOfFrameStepThatClearsItsStateThenStartLoads) {
    Bundles({"bootstrap/bootstrap.u3d", "ui.u3d"});
    ASSERT_TRUE(Manager::LoadAssetBundle("bootstrap/bootstrap.u3d", true, false));
    ASSERT_TRUE(Manager::LoadAssetBundle("ui.u3d", true, true));

    SceneObject* root = JexSingleton::SingletonObject();
    root->AddComponent<RestartProbe>();
    const auto firstRoot = root->instanceId();
    Ref<SceneObject> level(SceneObject::Create("level"));
    SceneObject* kept = SceneObject::Create("download");
    kept->DontDestroyOnLoad();
    Ref<SceneObject> keptRef(kept);
    jex::JexDebug::Log("before the restart");
    Ref<jex::JexDebug> overlay = jex::JexDebug::mInstance();
    ASSERT_TRUE(overlay);
    // The manager's own object, with a watcher of the end of the restart frame that began before it.
    SceneObject* abm = SceneObject::Create(Manager::kObjectName);
    abm->DontDestroyOnLoad();
    abm->AddComponent<RestartProbe>()->WatchEndOfFrame();
    Ref<SceneObject> abmRef(abm);
    Step();
    RestartProbe::notes.clear();
    abm->GetComponent<RestartProbe>()->WatchEndOfFrame();

    Manager::ReleaseAllAssets();
    // Unloading is at once; destruction waits for the frame's step.
    EXPECT_EQ(Manager::loadedAssetBundles().size(), 1u);
    EXPECT_EQ(Count("bootstrap/bootstrap.u3d"), 1);
    EXPECT_TRUE(level);
    EXPECT_EQ(Manager::instance()->sceneObject(), abm) << "the manager's object is the one found by name";

    Step();  // frame 2
    EXPECT_EQ(RestartProbe::notes,
              (std::vector<std::string>{"_Singleton_ destroyed in frame 2, IsDestroy true",
                                        "end of frame 2, IsDestroy true",
                                        "AssetBundleManager destroyed in frame 2, IsDestroy false"}));
    EXPECT_FALSE(level);
    EXPECT_FALSE(keptRef);
    EXPECT_FALSE(overlay) << "the on-screen log's object is kept, and goes too";
    EXPECT_FALSE(abmRef);
    EXPECT_EQ(Manager::instance(), nullptr);
    EXPECT_FALSE(JexSingleton::IsDestroy());
    EXPECT_EQ(starts, 0);

    Step();  // frame 3: the start scene
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "start");
    SceneObject* fresh = JexSingleton::SingletonObject();
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh->instanceId(), firstRoot);

    // The next line makes the on-screen log again, and it is drawn.
    jex::JexDebug::Log("after the restart");
    ASSERT_TRUE(jex::JexDebug::mInstance());
    Step();
    bool shown = false;
    for (auto& label : engine::Overlay::Labels()) shown |= label.text == "after the restart";
    EXPECT_TRUE(shown);
}

TEST_F(Restart, BeforeAnyInitializeTheManagerIsMadeToCarryItOut) {
    Ref<SceneObject> root(JexSingleton::SingletonObject());
    EXPECT_EQ(Manager::instance(), nullptr);
    Manager::ReleaseAllAssets();
    ASSERT_TRUE(Manager::instance());
    Step(2);
    EXPECT_FALSE(root);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(JexSingleton::IsDestroy());
    EXPECT_EQ(Manager::instance(), nullptr);
}
