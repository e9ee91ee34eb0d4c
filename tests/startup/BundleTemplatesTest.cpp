// Object templates, scenes and assets through the manager and the pool: copies tied to their bundle's
// references, the pool's keys, layers and limit with real templates, levels from scene assets, and
// what unloading does to the assets handed out.
#include <gtest/gtest.h>

#include "foundation/GameUtil.h"
#include "foundation/ObjectPool.h"
#include "foundation/PoolController.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TextAsset.h"
#include "startup/AssetBundleLoadAssetOperationFull.h"
#include "startup/AssetBundleReference.h"
#include "tests/startup/BundleFixture.h"

using engine::AssetKind;
using engine::LogType;
using engine::Ref;
using engine::SceneObject;
using jex::ObjectPool;
using Manager = jex::AssetBundleManager;

namespace {
// A dialog on the UI layer with two levels of children.
const char* kDialog = R"({"name": "Dialog", "layer": 5, "children": [
    {"name": "Text", "layer": 5}, {"name": "Buttons", "layer": 5, "children": [{"name": "OK", "layer": 5}]}]})";

// Lists the layer of an object and of everything below it, parent before children. A Dialog copy
// gives four entries, for Dialog, Text, Buttons and OK.
std::vector<int> Layers(SceneObject* o) {
    std::vector<int> out{o->layer};
    for (auto* c : o->transform()->children())
        for (int l : Layers(c->sceneObject())) out.push_back(l);
    return out;
}
}  // namespace

class BundleTemplates : public jextest::BundleTest {
  protected:
    // Two templates and one text share a bundle, so loads by type have something to leave out. No
    // manifest is set here, so names are used as written and no dependencies are loaded.
    void SetUp() override {
        jextest::BundleTest::SetUp();
        BundleOf("ui/dialogs.u3d", {{"Dialog", AssetKind::Template, kDialog},
                                    {"Hint", AssetKind::Template, R"({"name": "Hint", "active": false})"},
                                    {"notes", AssetKind::Text, "dialog notes"}});
    }
};

// The count through the test: two copies make 2, loading all assets makes 3, a release 2, the
// missing template 3, a release 2, and destroying the copies brings 1 and then 0, which closes the
// bundle.
TEST_F(BundleTemplates, CopiesCarryTheirBundlesReferenceAndReleaseIt) {
    SceneObject* a = Manager::InstantiateSceneObject("ui/dialogs.u3d", "Dialog");
    SceneObject* b = Manager::InstantiateSceneObject("ui/dialogs.u3d", "Dialog");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(Count("ui/dialogs.u3d"), 2);
    // This component ties the copy to its bundle: it holds the name whose reference is given back
    // when the copy is destroyed.
    auto* ref = a->GetComponent<jex::AssetBundleReference>();
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->assetBundleName, "ui/dialogs.u3d");
    EXPECT_TRUE(a->transform()->Find("Buttons/OK"));
    EXPECT_EQ(engine::SceneManager::Roots().size(), 2u) << "the prototype is in no scene";
    // The final false loads without taking a reference, so the count stays at 2. `Ref` does not
    // keep the object alive; it reads as null once the asset is gone.
    Ref<engine::Object> prototype(
        Manager::LoadAsset("ui/dialogs.u3d", "Dialog", Type("Engine.SceneObject"), false));
    ASSERT_TRUE(prototype);

    auto all = Manager::LoadAllAssets("ui/dialogs.u3d", Type("Engine.SceneObject"));
    ASSERT_TRUE(all);
    // The bundle holds three assets, but "notes" is a text and does not match the requested type.
    ASSERT_EQ(all->size(), 2u);
    // Loading one asset and loading all of them give the same shared object, unlike instantiating,
    // which makes a new one each time.
    EXPECT_EQ((*all)[0], prototype.get());
    EXPECT_EQ((*all)[1]->name(), "Hint");
    EXPECT_FALSE(Manager::LoadAllAssets("missing.u3d", Type("Engine.Object")));
    // The successful load of all assets added one reference to the two of the copies; the failed
    // one on missing.u3d added nothing here.
    EXPECT_EQ(Count("ui/dialogs.u3d"), 3);
    // No copy carries this reference, so it has to be given back by hand.
    EXPECT_TRUE(Manager::UnloadAssetBundle("ui/dialogs.u3d", true));

    // A missing template is null; the reference taken for the bundle stays.
    EXPECT_EQ(Manager::InstantiateSceneObject("ui/dialogs.u3d", "Nothing"), nullptr);
    EXPECT_EQ(Count("ui/dialogs.u3d"), 3);
    EXPECT_TRUE(Manager::UnloadAssetBundle("ui/dialogs.u3d", true));

    engine::Destroy(a);
    // `Destroy` is followed by a step before the count is read, because the release comes with the
    // object's actual destruction.
    Step();
    EXPECT_EQ(Count("ui/dialogs.u3d"), 1);
    EXPECT_TRUE(prototype);
    engine::Destroy(b);
    Step();
    // The last reference took the bundle and its assets with it.
    EXPECT_FALSE(Open("ui/dialogs.u3d"));
    EXPECT_FALSE(prototype);
    EXPECT_EQ(Manager::InstantiateSceneObject("missing.u3d", "Dialog"), nullptr);
}

// The operation holds a single reference however many copies it makes, yet each destroyed copy
// releases one. A caller wanting two copies must therefore supply the second reference itself.
TEST_F(BundleTemplates, EveryCopyOfAnOperationReleasesAReference) {
    Manager::Initialize();
    auto op = Manager::LoadAssetAsync("ui/dialogs.u3d", "Dialog", Type("Engine.SceneObject"));
    EXPECT_EQ(op->GetSceneObject(), nullptr) << "not loaded yet";
    ASSERT_TRUE(StepUntil([&] { return op->IsDone(); }));
    EXPECT_EQ(Count("ui/dialogs.u3d"), 1);
    // Raises the count from 1 to 2. Without it, the first destroyed copy would close the bundle
    // while the second is still in use.
    ASSERT_TRUE(Manager::LoadAssetBundle("ui/dialogs.u3d", true, true));
    SceneObject* first = op->GetSceneObject();
    SceneObject* second = op->GetSceneObject();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(Count("ui/dialogs.u3d"), 2) << "copies take no reference of their own";
    engine::Destroy(first);
    engine::Destroy(second);
    Step();
    EXPECT_FALSE(Open("ui/dialogs.u3d")) << "two copies, two releases";

    // A text asset is no scene object: no copy.
    auto text = Manager::LoadAssetAsync("ui/dialogs.u3d", "notes", Type("Engine.TextAsset"));
    ASSERT_TRUE(StepUntil([&] { return text->IsDone(); }));
    // The asset itself did load, so the null below is due to its type and not to a failed load.
    ASSERT_TRUE(text->GetAsset());
    EXPECT_EQ(text->GetSceneObject(), nullptr);
}

// A parked copy keeps its bundle reference. The count follows the copies in existence, not the
// number of spawns.
TEST_F(BundleTemplates, PoolSpawnsTemplatesAndGivesTheirLayersBack) {
    SceneObject* o = ObjectPool::Spawn("ui/dialogs.u3d", "Dialog");
    ASSERT_TRUE(o);
    // The key, made from bundle and asset name, decides which list the copy returns to when
    // recycled.
    EXPECT_EQ(o->GetComponent<jex::PoolController>()->key, ObjectPool::KeyOf("ui/dialogs.u3d", "Dialog"));
    EXPECT_EQ(o->transform()->parent(), nullptr);
    ObjectPool::Recycle(o);
    // Parking moves the whole hierarchy to layer 8, not just the root, so the original layers must
    // be remembered for every child.
    EXPECT_EQ(Layers(o), (std::vector<int>{8, 8, 8, 8}));
    EXPECT_EQ(ObjectPool::Spawn("ui/dialogs.u3d", "Dialog"), o) << "the parked copy, not a new one";
    EXPECT_EQ(Layers(o), (std::vector<int>{5, 5, 5, 5}));
    // Still 1 after two spawns: the second reused the parked copy and with it the reference it
    // already had.
    EXPECT_EQ(Count("ui/dialogs.u3d"), 1);

    // 17 copies with MaxCount 16: 16 parked, the 17th destroyed.
    std::vector<Ref<SceneObject>> copies{o};
    // Starts at 1 because `o` is already in the vector: 1 + 16 = 17 copies.
    for (int i = 1; i < 17; ++i) copies.emplace_back(ObjectPool::Spawn("ui/dialogs.u3d", "Dialog"));
    // Recycling in vector order makes index 16 the one that finds the list full.
    for (auto& c : copies) ObjectPool::Recycle(c.get());
    Step();
    EXPECT_FALSE(copies[16]);
    EXPECT_EQ(ObjectPool::Instance()->lists().at(ObjectPool::KeyOf("ui/dialogs.u3d", "Dialog")).size(), 16u);
    EXPECT_EQ(Count("ui/dialogs.u3d"), 16) << "the destroyed copy released its reference";

    // After DestroyAll the same asset is instantiated again, under a new list.
    ObjectPool::DestroyAll();
    Step();
    // The 16 parked copies released their references when they were destroyed, which brought the
    // count to 0.
    EXPECT_FALSE(Open("ui/dialogs.u3d"));
    SceneObject* fresh = ObjectPool::Spawn("ui/dialogs.u3d", "Dialog");
    ASSERT_TRUE(fresh);
    EXPECT_EQ(Count("ui/dialogs.u3d"), 1);

    // An asset that cannot be instantiated is null; its list is entered all the same.
    EXPECT_EQ(ObjectPool::Spawn("ui/dialogs.u3d", "Nothing"), nullptr);
    EXPECT_TRUE(ObjectPool::Instance()->lists().count(ObjectPool::KeyOf("ui/dialogs.u3d", "Nothing")));
}

// No builder is registered for "town" in this test, so both root objects must come from the scene
// asset's JSON.
TEST_F(BundleTemplates, LevelsLoadFromSceneAssets) {
    BundleOf("town.u3d",
             {{"town", AssetKind::Scene, R"({"roots": [{"name": "townhall"}, {"name": "gate"}]})"}});
    Manager::Initialize();
    bool called = false;
    Manager::LoadLevel("town.u3d", "town", [&] { called = true; });
    // The callback is the only sign of completion used here; the scene is inspected only after it
    // has run.
    ASSERT_TRUE(StepUntil([&] { return called; }));
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "town");
    EXPECT_TRUE(SceneObject::Find("/townhall"));
    EXPECT_TRUE(SceneObject::Find("/gate"));
}

// The second argument of the release decides the fate of loaded assets: false closes the bundle
// and leaves them, true destroys them too.
TEST_F(BundleTemplates, UnloadingWithItsObjectsNullsTheAssetsWithoutKeepsThem) {
    BundleOf("texts.u3d", {{"a", AssetKind::Text, "kept"}});
    // Each of these loads takes one reference by default, so a single release per bundle is enough
    // to close it.
    Ref<engine::Object> kept(Manager::LoadAsset("texts.u3d", "a", Type("Engine.TextAsset")));
    Ref<engine::Object> gone(Manager::LoadAsset("ui/dialogs.u3d", "notes", Type("Engine.TextAsset")));
    ASSERT_TRUE(kept && gone);
    EXPECT_TRUE(Manager::UnloadAssetBundle("texts.u3d", false));
    EXPECT_TRUE(Manager::UnloadAssetBundle("ui/dialogs.u3d", true));
    ASSERT_TRUE(kept);
    // The cast holds because the asset was requested as `Engine.TextAsset`. Its content is still
    // readable with the bundle closed.
    EXPECT_EQ(static_cast<engine::TextAsset*>(kept.get())->text(), "kept");
    EXPECT_FALSE(gone);
    // A copy made from a template stays when its bundle goes; only the template goes.
    SceneObject* copy = Manager::InstantiateSceneObject("ui/dialogs.u3d", "Dialog");
    Ref<SceneObject> held(copy);
    Manager::UnloadAllAssetBundle();
    EXPECT_TRUE(held);
}

// Destroying an asset takes explicit permission, because the bundle hands the same object to every
// caller.
TEST_F(BundleTemplates, AssetsAreDestroyedOnlyWhenThatIsAllowed) {
    Ref<engine::Object> text(Manager::LoadAsset("ui/dialogs.u3d", "notes", Type("Engine.TextAsset")));
    Ref<engine::Object> prototype(Manager::LoadAsset("ui/dialogs.u3d", "Dialog", Type("Engine.SceneObject")));
    ASSERT_TRUE(text && prototype);
    // Three ways to be refused: the plain call, the immediate one with its default, and the
    // immediate one with an explicit false. The default thus behaves like false.
    jex::GameUtil::Destroy(text.get());
    jex::GameUtil::DestroyImmediate(prototype.get());
    jex::GameUtil::DestroyImmediate(text.get(), false);
    Step();
    EXPECT_TRUE(text);
    EXPECT_TRUE(prototype);
    EXPECT_TRUE(Logged(LogType::Error, "is refused: it is an asset"));
    // With true the asset goes during the call itself, so the references read as null without a
    // step.
    jex::GameUtil::DestroyImmediate(text.get(), true);
    jex::GameUtil::DestroyImmediate(prototype.get(), true);
    EXPECT_FALSE(text);
    EXPECT_FALSE(prototype);
    // Copies are no assets: they go as any object does.
    Ref<SceneObject> copy(Manager::InstantiateSceneObject("ui/dialogs.u3d", "Hint"));
    // The default argument is enough here, since the refusal applies to assets and not to copies
    // made from them.
    jex::GameUtil::DestroyImmediate(copy.get());
    EXPECT_FALSE(copy);
}
