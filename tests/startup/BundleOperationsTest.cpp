// The manager's pending operations stepped frame by frame: asynchronous bundle and asset loads, the
// manifest, failures that end them, a synchronous load meeting a pending one, unload-all, levels.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/JexDebug.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TextAsset.h"
#include "platform/engine/Time.h"
#include "startup/AssetBundleLoadAssetOperationFull.h"
#include "startup/AssetBundleLoadFromFileAsyncOperation.h"
#include "startup/AssetBundleLoadLevelOperation.h"
#include "startup/AssetBundleLoadManifestOperation.h"
#include "startup/AssetBundleReference.h"
#include "tests/startup/BundleFixture.h"

using engine::LogType;
using engine::Ref;
using engine::SceneObject;
using Manager = jex::AssetBundleManager;

namespace {
// Drives the bundle manager by hand: a test writes bundle files, queues loads, steps the engine a
// frame at a time and reads the manager's tables between steps. Those static tables hold the
// queued operations, the names being loaded, the errors and the open records with their reference
// counts, and every test checks how a load moves through them. Most tests call Start first, which
// installs a manifest so that dependencies are known. PendingLoad picks a bundle's load out of the
// queue, so it has to be called before the frame that finishes it; the pointer it returns stays
// usable after the operation has left the queue.
std::shared_ptr<jex::AssetBundleLoadFromFileAsyncOperation> PendingLoad(const std::string& name) {
    for (auto& op : Manager::inProgressOperations())
        if (auto load = std::dynamic_pointer_cast<jex::AssetBundleLoadFromFileAsyncOperation>(op);
            load && load->assetBundleName == name)
            return load;
    return nullptr;
}
}  // namespace

class BundleOperations : public jextest::BundleTest {
  protected:
    // The manager's component, with a manifest installed by the manifest operation.
    void Start(const std::vector<Row>& rows) {
        // The manifest bundle must exist before Initialize(), which otherwise fails at once, as
        // the first test shows.
        ManifestBundle(rows);
        manifestOp = Manager::Initialize();
        StepUntil([&] { return manifestOp->IsDone(); });
        // A fatal assertion leaves only this helper: the calling test goes on after a failed
        // Start.
        ASSERT_TRUE(manifestOp->error.empty()) << manifestOp->error;
        ASSERT_TRUE(Manager::manifest());
    }
    std::shared_ptr<jex::AssetBundleLoadManifestOperation> manifestOp;
};

TEST_F(BundleOperations, ManifestOperationInstallsTheManifestOrFails) {
    // No manifest bundle: the operation is done at once, failed, and the start-up can say so.
    auto missing = Manager::Initialize();
    EXPECT_TRUE(missing->IsDone());
    // MoveNext() gives false once there is nothing left to wait for, so a routine waiting on a
    // failed operation is not held up.
    EXPECT_FALSE(missing->MoveNext());
    EXPECT_EQ(missing->error, "LoadManifest fail.");
    EXPECT_EQ(jex::JexDebug::mLines().back(), "LoadManifest fail.");
    // The manager's component exists although the manifest failed to load; the level test relies
    // on this.
    ASSERT_TRUE(Manager::instance());
    EXPECT_TRUE(Manager::instance()->sceneObject()->keptAcrossScenes());
    Step();
    EXPECT_TRUE(Manager::inProgressOperations().empty());

    // A manifest bundle without the manifest asset.
    Bundle("android", {{"notes", "no manifest here"}});
    auto empty = Manager::Initialize();
    // The bundle opened, so there is no error yet. The missing asset shows only when the operation
    // is stepped.
    EXPECT_TRUE(empty->error.empty());
    EXPECT_TRUE(Pinned("android"));
    ASSERT_TRUE(StepUntil([&] { return empty->IsDone(); }));
    EXPECT_EQ(empty->error, "android holds no manifest AssetBundleManifest");
    EXPECT_EQ(Manager::manifest(), nullptr);

    // A real one; Initialize() closes what was open first (but the start screen's bundle).
    Start({{"ui.u3d", {"dep.u3d"}}, {"dep.u3d", {}}});
    EXPECT_EQ(Manager::manifest()->GetAllDependencies("ui.u3d"), std::vector<std::string>{"dep.u3d"});
    // One, not two, although "android" was also opened by the previous Initialize(): that record
    // was closed before the new one was made.
    EXPECT_EQ(Count("android"), 1);
    EXPECT_TRUE(Pinned("android"));
    EXPECT_FALSE(Manager::UnloadAssetBundle("nothing.u3d", true));
    // The manifest belongs to its bundle: unload-all takes both.
    Ref<engine::AssetBundleManifest> manifest(Manager::manifest());
    Manager::UnloadAllAssetBundle();
    // A Ref tests false once its object is destroyed, so the manifest is really gone and not
    // merely forgotten by the manager.
    EXPECT_FALSE(manifest);
    EXPECT_EQ(Manager::manifest(), nullptr);
}

TEST_F(BundleOperations, AsyncLoadsAdvanceFrameByFrame) {
    Start({{"ui.u3d", {"dep.u3d"}}, {"dep.u3d", {}}});
    // Start needs only the manifest's own file; these two are written later because a bundle's
    // file is first needed when it is loaded.
    Bundles({"ui.u3d", "dep.u3d"});

    // Bundles() puts a single asset, "readme", into each file, so this request is for one that
    // ui.u3d does not have. The second request is for one it has.
    auto op = Manager::LoadAssetAsync("ui.u3d", "AssetBundleManifest", Type("Engine.TextAsset"));
    auto second = Manager::LoadAssetAsync("ui.u3d", "readme", Type("Engine.TextAsset"));
    // The dependency opens at once, the bundle in the background.
    EXPECT_EQ(Count("dep.u3d"), 1);
    EXPECT_FALSE(Open("ui.u3d"));
    // Two requests for the same bundle share one background load, so the name is listed once.
    EXPECT_EQ(Manager::downloadingBundles(), std::vector<std::string>{"ui.u3d"});
    EXPECT_EQ(Manager::inProgressOperations().size(), 3u);  // one bundle load, two asset loads
    EXPECT_FLOAT_EQ(op->progress(), 1.0f) << "no asset request yet";
    // True with a null Current() tells a routine to look again next frame.
    EXPECT_TRUE(op->MoveNext());
    EXPECT_EQ(op->Current(), nullptr);

    Step();  // the file opens; its record is entered; the asset requests start
    EXPECT_EQ(Count("ui.u3d"), 1) << "two loads of a pending bundle take one reference between them";
    EXPECT_TRUE(Manager::downloadingBundles().empty());
    // An asset operation leaves the list as soon as its request has started, before the asset is
    // there. From then on IsDone() depends on the request, so an empty list does not mean that all
    // assets have arrived.
    EXPECT_TRUE(Manager::inProgressOperations().empty());
    EXPECT_FALSE(op->IsDone());
    // Progress drops from 1 to 0 when the request starts, so a value of 1 alone does not prove
    // that the load is done.
    EXPECT_FLOAT_EQ(op->progress(), 0.0f);

    Step();  // the asset requests finish
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->MoveNext());
    // An asset missing from an open bundle is not reported as an error; callers have to test
    // GetAsset() for null.
    EXPECT_TRUE(op->error.empty());
    EXPECT_EQ(op->GetAsset(), nullptr) << "ui.u3d has no such asset";
    EXPECT_EQ(op->GetSceneObject(), nullptr);
    EXPECT_TRUE(second->IsDone());
    auto* text = dynamic_cast<engine::TextAsset*>(second->GetAsset());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "ui.u3d");
    EXPECT_EQ(Manager::LoadAsset("ui.u3d", "readme", Type("Engine.TextAsset"), false), text)
        << "decoded once";

    // A bundle that is open already only takes a reference.
    Manager::LoadAssetAsync("ui.u3d", "readme", Type("Engine.TextAsset"));
    // The count was 1 after the first two loads and this call makes it 2, so the LoadAsset call
    // above, with false as its last argument, added none.
    EXPECT_EQ(Count("ui.u3d"), 2);
    EXPECT_TRUE(Manager::downloadingBundles().empty());
}

TEST_F(BundleOperations, RoutinesWaitOnOperations) {
    Start({{"ui.u3d", {}}});
    Bundle("ui.u3d");
    auto op = Manager::LoadAssetAsync("ui.u3d", "readme", Type("Engine.TextAsset"));
    // No frame has a negative number, so -1 would show that the routine never resumed.
    std::int64_t resumed = -1;
    struct Waiter {
        // Coroutine parameters are copied into the coroutine's frame, so op lives as long as the
        // routine does. resumed points at the test's local, which outlasts the steps below.
        static engine::Routine Wait(engine::EnumeratorPtr op, std::int64_t* resumed) {
            co_await op;
            *resumed = engine::Time::frameCount();
        }
    };
    std::int64_t start = engine::Time::frameCount();
    Manager::instance()->StartRoutine(Waiter::Wait(op, &resumed));
    Step(3);
    // The first frame opens the file and starts the asset request, the second finishes it, and the
    // routine resumes in that same frame. The third step is spare and would expose a late resume
    // as start + 3.
    EXPECT_EQ(resumed, start + 2);
}

TEST_F(BundleOperations, FailedBundleLoadsEndTheOperationsWaitingOnThem) {
    // The manifest lists all three bundles, but only ui.u3d gets a file, so a listed bundle can
    // still fail to open.
    Start({{"ui.u3d", {"gone.u3d"}}, {"gone.u3d", {}}, {"missing.u3d", {}}});
    Bundle("ui.u3d");

    auto missing = Manager::LoadAssetAsync("missing.u3d", "a", Type("Engine.TextAsset"));
    auto refused = Manager::LoadAssetAsync("../outside.u3d", "a", Type("Engine.TextAsset"));
    auto badAsset = Manager::LoadAssetAsync("ui.u3d", "../a", Type("Engine.TextAsset"));
    // ui.u3d opens, but its dependency never does.
    auto noDependency = Manager::LoadAssetAsync("ui.u3d", "readme", Type("Engine.TextAsset"));
    auto level = Manager::LoadLevelAsync("missing.u3d", "town");

    // No frame has been stepped yet: a refused asset name ends the operation inside the call,
    // without waiting for the bundle.
    EXPECT_TRUE(badAsset->IsDone());
    EXPECT_EQ(badAsset->error, "../a is not a valid asset name.");
    EXPECT_TRUE(level->IsDone()) << "its synchronous bundle load failed";
    EXPECT_EQ(level->error, "missing.u3d is not a valid asset bundle.");

    // The background loads of missing.u3d and ../outside.u3d fail in this frame, and the
    // operations waiting on them end with them.
    Step();
    const std::string failed =
        "Failed downloading bundle missing.u3d from missing.u3d is not a valid asset bundle.";
    EXPECT_EQ(Manager::downloadingErrors().at("missing.u3d"), failed);
    EXPECT_EQ(Manager::downloadingErrors().at("../outside.u3d"),
              "Failed downloading bundle ../outside.u3d from ../outside.u3d is not a valid asset bundle.");
    // The first two carry the stored error of their own bundle. noDependency carries the error of
    // gone.u3d, although it asked for an asset of ui.u3d.
    for (auto& [op, why] :
         {std::pair{missing, failed}, std::pair{refused, Manager::downloadingErrors().at("../outside.u3d")},
          std::pair{noDependency, std::string("gone.u3d is not a valid asset bundle.")}}) {
        EXPECT_TRUE(op->IsDone()) << why;
        EXPECT_FALSE(op->MoveNext()) << why;
        EXPECT_EQ(op->error, why);
        EXPECT_EQ(op->GetAsset(), nullptr);
    }
    EXPECT_TRUE(Manager::inProgressOperations().empty());
    EXPECT_TRUE(Logged(LogType::Error, "the bundle name '../outside.u3d' is refused"));

    // An operation made after a failure is not failed by it: it waits for its bundle, which a later
    // load may open.
    auto own = std::make_shared<jex::AssetBundleLoadAssetOperationFull>("missing.u3d", "a",
                                                                        Type("Engine.TextAsset"));
    // True means still waiting. The test calls Update() itself because this operation is not in
    // the manager's list.
    EXPECT_TRUE(own->Update());
    EXPECT_TRUE(own->error.empty());
    Bundle("missing.u3d");
    ASSERT_TRUE(Manager::LoadAssetBundle("missing.u3d", true, true));
    // False means that the request has been started and no more updates are needed, not that the
    // asset is loaded.
    EXPECT_FALSE(own->Update());
    EXPECT_TRUE(own->m_Request);
    EXPECT_TRUE(Manager::inProgressOperations().empty())
        << "operations that scripts make never enter the list";
}

TEST_F(BundleOperations, SyncLoadOfAPendingBundleServesItOnceWithItsPin) {
    Start({{"ui.u3d", {}}});
    Bundle("ui.u3d");
    // The final false asks for a pinned record. The synchronous load below passes true there, and
    // the pin must survive it.
    Manager::LoadAssetBundleAsync("ui.u3d", true, false);
    // Fetched while the load is still queued; afterwards it could not be found by name.
    auto load = PendingLoad("ui.u3d");
    ASSERT_TRUE(load);

    auto record = Manager::LoadAssetBundle("ui.u3d", true, true);
    ASSERT_TRUE(record);
    EXPECT_EQ(Count("ui.u3d"), 2) << "the pending load's reference, then the synchronous load's own";
    EXPECT_TRUE(Pinned("ui.u3d")) << "the record carries the pending load's pin";
    // Whatever became of the file, the operation does not open it again.
    std::filesystem::remove(PlatformFolder() / "ui.u3d");
    // The file is gone, so opening it again in this frame would leave an error in the operation
    // and in downloadingErrors.
    Step();
    EXPECT_TRUE(load->IsDone());
    EXPECT_TRUE(load->error.empty()) << load->error;
    EXPECT_EQ(load->assetBundle, record);
    EXPECT_EQ(Manager::loadedAssetBundles().at("ui.u3d"), record);
    EXPECT_TRUE(Manager::downloadingErrors().empty());
    EXPECT_TRUE(Manager::downloadingBundles().empty());
    // Finishing the served load adds no third reference.
    EXPECT_EQ(Count("ui.u3d"), 2);

    // Released meanwhile, the served load does not bring the record back.
    Bundle("ui2.u3d");
    Manager::LoadAssetBundleAsync("ui2.u3d", true, true);
    auto load2 = PendingLoad("ui2.u3d");
    ASSERT_TRUE(Manager::LoadAssetBundle("ui2.u3d", false, true));
    // The pending load counts for one. The synchronous call passes false as its second argument
    // and adds none, unlike the call for ui.u3d above, which brought the count to 2.
    EXPECT_EQ(Count("ui2.u3d"), 1);
    // This drops the last reference and closes the record while load2 is still queued.
    EXPECT_TRUE(Manager::UnloadAssetBundle("ui2.u3d", true));
    Step();
    EXPECT_TRUE(load2->IsDone());
    EXPECT_FALSE(Open("ui2.u3d"));
}

TEST_F(BundleOperations, UnloadAllDropsPendingOperationsAsFailed) {
    Start({{"ui.u3d", {}}});
    Bundle("ui.u3d");
    auto asset = Manager::LoadAssetAsync("ui.u3d", "readme", Type("Engine.TextAsset"));
    auto load = PendingLoad("ui.u3d");
    // Called before any step, so both the bundle load and the asset load are still pending.
    Manager::UnloadAllAssetBundle();
    // The casts give both pointers the common base type that the list needs; asset and load keep
    // the objects alive.
    for (jex::AssetBundleLoadOperation* op : {static_cast<jex::AssetBundleLoadOperation*>(asset.get()),
                                              static_cast<jex::AssetBundleLoadOperation*>(load.get())}) {
        EXPECT_TRUE(op->IsDone());
        EXPECT_EQ(op->error, "unloaded");
    }
    EXPECT_TRUE(Manager::inProgressOperations().empty());
    // Two frames are what a bundle load and its asset request normally take, so a load that was
    // not really dropped would show up here.
    Step(2);
    EXPECT_FALSE(Open("ui.u3d")) << "the dropped load's bundle never gets a record";
    EXPECT_EQ(asset->GetAsset(), nullptr);
}

TEST_F(BundleOperations, DestroyingAnObjectReleasesItsReference) {
    Bundle("ui.u3d");
    ASSERT_TRUE(Manager::LoadAssetBundle("ui.u3d", true, true));
    // Loading an open bundle again adds a reference, so the count is now 2.
    ASSERT_TRUE(Manager::LoadAssetBundle("ui.u3d", true, true));
    SceneObject* o = SceneObject::Create("dialog");
    o->AddComponent<jex::AssetBundleReference>()->assetBundleName = "ui.u3d";
    SceneObject* unnamed = SceneObject::Create("unnamed");
    // This component is given no bundle name, so destroying it must leave the count alone.
    unnamed->AddComponent<jex::AssetBundleReference>();
    engine::Destroy(o);
    engine::Destroy(unnamed);
    // Destroy() takes effect with the frame, so the references are given back here and not in the
    // calls above.
    Step();
    // 2 - 1 = 1: only the named component released a reference.
    EXPECT_EQ(Count("ui.u3d"), 1);
}

TEST_F(BundleOperations, LevelLoadGoesThroughEmptyAndCallsTheLastHandler) {
    Bundles({"town.u3d", "castle.u3d"});
    std::vector<std::string> built;
    engine::SceneManager::RegisterBuilder("town", [&] {
        built.push_back("town");
        SceneObject::Create("townhall");
    });
    engine::SceneManager::RegisterBuilder("castle", [&] { built.push_back("castle"); });
    Manager::LoadLevel("town");  // before Initialize: nothing happens
    Step(3);
    EXPECT_TRUE(built.empty());

    // There is no manifest bundle, so the manifest operation fails, but the component that level
    // loads need is created all the same.
    Manager::Initialize();
    // A marker that must vanish when the scene is replaced.
    SceneObject::Create("old level object");
    std::vector<std::string> calls;
    Manager::LoadLevel("town.u3d", "town", [&] { calls.push_back("first"); });
    Manager::LoadLevel("town.u3d", "town", [&] { calls.push_back("second"); });
    std::vector<std::string> scenes;
    // The scene name is noted after each of six frames, so scenes[0] is the state after the first.
    // Waiting only for "town" would not show the stop at "empty".
    for (int i = 0; i < 6; ++i) {
        Step();
        scenes.push_back(engine::SceneManager::activeSceneName());
    }
    // Frame 1 ends with the request for "empty"; frame 2 loads it; frame 3 starts the level's load.
    EXPECT_EQ(scenes[0], "empty");
    EXPECT_EQ(scenes[1], "empty");
    EXPECT_EQ(scenes.back(), "town");
    // Two calls for the same level build its scene once.
    EXPECT_EQ(built, std::vector<std::string>{"town"});
    EXPECT_EQ(calls, std::vector<std::string>{"second"}) << "the second handler replaced the first, once";
    // The current level is kept under its bundle name, "town.u3d", not under the scene name
    // "town".
    EXPECT_EQ(Manager::instance()->m_currentLevel, "town.u3d");
    EXPECT_EQ(Count("town.u3d"), 2) << "each of the two loads took a reference";
    EXPECT_TRUE(SceneObject::Find("townhall"));
    EXPECT_FALSE(SceneObject::Find("old level object"));

    // The next level releases the current one's reference first.
    Manager::LoadLevel("castle");
    // Only the level name was passed; the bundle name castle.u3d is derived from it, as the check
    // of m_currentLevel below shows.
    StepUntil([&] { return engine::SceneManager::activeSceneName() == "castle"; });
    Step();
    // 2 - 1 = 1: leaving a level gives back one reference, even though two calls had each taken
    // one.
    EXPECT_EQ(Count("town.u3d"), 1);
    EXPECT_EQ(Manager::instance()->m_currentLevel, "castle.u3d");
    EXPECT_FALSE(SceneObject::Find("townhall"));
}
