// The object pool: where parked objects go and how they come back, the per-key limit, the lists that
// DestroyAll forgets, and the pool's life with its scene.
#include <gtest/gtest.h>

#include "foundation/GameUtil.h"
#include "foundation/ObjectPool.h"
#include "foundation/PoolController.h"
#include "platform/engine/SceneManager.h"
#include "tests/support/TestEngine.h"

using engine::Ref;
using engine::SceneObject;
using jex::ObjectPool;
using jex::PoolController;

// Exercises the pool's cycle of Spawn, Recycle and Spawn again through its static calls. Spawn
// gives an object a PoolController with its key and makes sure that key has a list; Recycle uses
// the key to park the object under the pool, or destroys it when there is no list, no room or no
// pool. The pool itself is a component on a scene object, so it dies with its scene and is made
// again on demand. Tests hold objects through Ref, which reads as false once the object is
// destroyed, and call Step() before they check for a deferred destroy.
class Pool : public jextest::EngineTest {
  protected:
    // An object with two levels of children, as a spawned asset has.
    static SceneObject* Tree(SceneObject* root) {
        // Gives a tree of three objects in one line, so its layer list has three entries.
        SceneObject* child = SceneObject::Create("child", root->transform());
        SceneObject::Create("grandchild", child->transform());
        return root;
    }
    // Lists the layers from the object downwards, each object before its children, so a single
    // wrong descendant shows up in the comparison.
    static std::vector<int> Layers(SceneObject* o) {
        std::vector<int> out{o->layer};
        for (auto* c : o->transform()->children())
            for (int l : Layers(c->sceneObject())) out.push_back(l);
        return out;
    }
};

TEST_F(Pool, InstanceIsMadeOnTheHideLayerFarAwayAndFoundAgain) {
    ObjectPool* pool = ObjectPool::Instance();
    ASSERT_TRUE(pool);
    SceneObject* go = pool->sceneObject();
    EXPECT_EQ(go->name(), "ObjectPool");
    EXPECT_EQ(go->transform()->position(), engine::Vector3(1000, 1000, 0));
    EXPECT_EQ(go->layer, jex::GameUtil::HideLayer);
    // The pool is left to go with its scene; a later test relies on that.
    EXPECT_FALSE(go->keptAcrossScenes());
    EXPECT_EQ(ObjectPool::Instance(), pool);
    EXPECT_TRUE(ObjectPool::IsValid());
}

TEST_F(Pool, ParkedObjectsGoUnderThePoolOnTheHideLayerAndComeBackAsTheyWere) {
    SceneObject* o = Tree(ObjectPool::Spawn());
    // Spawn has attached this controller; its key is what Recycle later uses to pick the list.
    auto* controller = o->GetComponent<PoolController>();
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->key, ObjectPool::emptyObjectKey());
    EXPECT_EQ(ObjectPool::emptyObjectKey(), jex::GameUtil::StringToHash("objectpool_empty"));

    SceneObject* parent = SceneObject::Create("parent");
    // Position and scale are set to unusual values on both parent and object, so a transform left
    // over from before the recycling could not pass for a reset one.
    parent->transform()->localPosition = {5, 6, 7};
    parent->transform()->localScale = {2, 2, 2};
    o->transform()->SetParent(parent->transform());
    o->transform()->localPosition = {1, 2, 3};
    o->transform()->localScale = {3, 3, 3};
    jex::GameUtil::SetLayer(o->transform(), jex::GameUtil::UILayer);

    // Recycle notes the object's layer in the controller (5) before it puts the whole tree on the
    // hide layer (8). In the other order the layer to restore would be lost.
    ObjectPool::Recycle(o);
    EXPECT_EQ(o->transform()->parent(), ObjectPool::Instance()->transform());
    EXPECT_EQ(o->transform()->localPosition, engine::Vector3(0, 0, 0));
    EXPECT_EQ(Layers(o), (std::vector<int>{8, 8, 8}));
    EXPECT_TRUE(o->activeSelf()) << "parked objects stay active";
    EXPECT_EQ(controller->layer, 5);

    // The layer comes back as it was, on all three objects. Parent, position and scale do not: the
    // object returns without a parent, at the origin and with scale 1, not at {1, 2, 3} with scale
    // 3.
    EXPECT_EQ(ObjectPool::Spawn(), o);
    EXPECT_EQ(o->transform()->parent(), nullptr);
    EXPECT_EQ(o->transform()->localPosition, engine::Vector3(0, 0, 0));
    EXPECT_EQ(o->transform()->localScale, engine::Vector3(1, 1, 1));
    EXPECT_EQ(Layers(o), (std::vector<int>{5, 5, 5}));
    // The list is empty again: the next spawn is a new object.
    SceneObject* fresh = ObjectPool::Spawn();
    EXPECT_NE(fresh, o);
    EXPECT_EQ(fresh->transform()->parent(), nullptr);
}

TEST_F(Pool, RecycleParksUpToMaxCountAndDestroysTheRest) {
    std::vector<SceneObject*> spawned;
    for (int i = 0; i < 17; ++i) spawned.push_back(ObjectPool::Spawn());
    // Handles are taken before the recycling, because a raw pointer to the destroyed 17th object
    // could not be tested afterwards.
    std::vector<Ref<SceneObject>> held(spawned.begin(), spawned.end());
    for (auto* o : spawned) ObjectPool::Recycle(o);
    // One more object than the limit of 16 was recycled. The surplus one has to be gone once this
    // frame has ended.
    Step();
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(held[i]) << i;
    EXPECT_FALSE(held[16]);
    EXPECT_EQ(ObjectPool::Instance()->lists().at(ObjectPool::emptyObjectKey()).size(), 16u);

    // Only values above 0 change the limit.
    ObjectPool::SetPoolMaxCount(0);
    ObjectPool::SetPoolMaxCount(-3);
    EXPECT_EQ(ObjectPool::MaxCount, 16);
    ObjectPool::SetPoolMaxCount(2);
    EXPECT_EQ(ObjectPool::MaxCount, 2);
}

TEST_F(Pool, WhatCannotBeParkedIsDestroyedAndWhatIsParkedStaysOnce) {
    // Never came from the pool.
    Ref<SceneObject> stranger(SceneObject::Create("stranger"));
    // The object was created directly and has no pool key, so it cannot be parked.
    ObjectPool::Recycle(stranger.get());
    // A destroyed object (it reads as null through its handle), or none: nothing happens.
    Ref<SceneObject> gone(ObjectPool::Spawn());
    // Destroys at once, without waiting for the end of the frame, so the handle already gives null
    // to the Recycle below.
    engine::DestroyImmediate(gone.get());
    ObjectPool::Recycle(gone.get());
    ObjectPool::Recycle(nullptr);
    // at() throws for a key that is absent, so this also shows that Spawn made the list although
    // nothing has been parked in it.
    EXPECT_TRUE(ObjectPool::Instance()->lists().at(ObjectPool::emptyObjectKey()).empty());

    // Recycled twice: one entry, so two spawns never share one object.
    Ref<SceneObject> o(ObjectPool::Spawn());
    ObjectPool::Recycle(o.get());
    ObjectPool::Recycle(o.get());
    EXPECT_EQ(ObjectPool::Instance()->lists().at(ObjectPool::emptyObjectKey()).size(), 1u);
    // The second Spawn has to differ from the first; a doubled entry would hand the same object to
    // two users.
    EXPECT_EQ(ObjectPool::Spawn(), o.get());
    EXPECT_NE(ObjectPool::Spawn(), o.get());
    Step();
    EXPECT_FALSE(stranger);
    EXPECT_TRUE(o);
}

TEST_F(Pool, DestroyAllForgetsTheListsSoLaterRecyclesDestroy) {
    // One object is parked and one is still in use when the pool is emptied, since DestroyAll
    // treats them differently: it destroys the parked one and leaves the other alone until it is
    // recycled.
    SceneObject* parked = ObjectPool::Spawn();
    SceneObject* out = ObjectPool::Spawn();
    ObjectPool::Recycle(parked);
    Ref<SceneObject> p(parked), o(out);
    ObjectPool::DestroyAll();
    EXPECT_TRUE(ObjectPool::Instance()->lists().empty());
    ObjectPool::Recycle(out);  // its key has no list any more
    Step();
    EXPECT_FALSE(p);
    EXPECT_FALSE(o);
    // A fresh spawn enters a new list, and recycling works again.
    Ref<SceneObject> again(ObjectPool::Spawn());
    ObjectPool::Recycle(again.get());
    Step();
    EXPECT_TRUE(again);
    // Spawn entered a new list for the key, which is why this object is parked where the one
    // before was destroyed.
    EXPECT_EQ(ObjectPool::Instance()->lists().at(ObjectPool::emptyObjectKey()).size(), 1u);
}

TEST_F(Pool, ParkedObjectDestroyedElsewhereIsSkippedOnTheNextTake) {
    SceneObject* a = ObjectPool::Spawn();
    SceneObject* b = ObjectPool::Spawn();
    ObjectPool::Recycle(a);
    ObjectPool::Recycle(b);
    // The list still has an entry for a when the object dies outside the pool.
    engine::DestroyImmediate(a);
    EXPECT_EQ(ObjectPool::Spawn(), b);
    // Both entries are gone after one Spawn: b was handed out and the dead entry for a was
    // dropped, so the list does not fill up with dead ones.
    EXPECT_TRUE(ObjectPool::Instance()->lists().at(ObjectPool::emptyObjectKey()).empty());
}

TEST_F(Pool, KeysJoinBundleAndAssetWithAnUnderscore) {
    // The key is the hash of bundle, underscore and asset. "a" with "b_c" and "a_b" with "c" both
    // join to "a_b_c", so the two pairs have one key and one list. Changing the separator would
    // change every key.
    EXPECT_EQ(ObjectPool::KeyOf("a", "b_c"), ObjectPool::KeyOf("a_b", "c"));
    EXPECT_EQ(ObjectPool::KeyOf("a", "b_c"), jex::GameUtil::StringToHash("a_b_c"));
    EXPECT_NE(ObjectPool::KeyOf("a", "b"), ObjectPool::KeyOf("b", "a"));
}

TEST_F(Pool, PoolDiesWithItsSceneAndRecycleDestroysUntilTheNextSpawn) {
    // The new scene builds nothing, so no pool can come from it.
    engine::SceneManager::RegisterBuilder("town", [] {});
    SceneObject* o = ObjectPool::Spawn();
    Ref<SceneObject> held(o);
    Ref<ObjectPool> first(ObjectPool::Instance());
    // Kept across the load, so that only the pool goes.
    o->DontDestroyOnLoad();
    engine::SceneManager::LoadScene("town");
    Step();
    EXPECT_FALSE(first);
    EXPECT_FALSE(ObjectPool::IsValid());
    // The object still has its controller and key, but no pool is alive to take it, so it is
    // destroyed.
    ObjectPool::Recycle(o);
    Step();
    EXPECT_FALSE(held);

    SceneObject* next = ObjectPool::Spawn();
    // Checked before Instance() is called, which could make a pool itself; so it was Spawn that
    // brought the pool back.
    EXPECT_TRUE(ObjectPool::IsValid());
    ObjectPool* pool = ObjectPool::Instance();
    EXPECT_NE(pool, nullptr);
    EXPECT_EQ(pool->transform()->position(), engine::Vector3(1000, 1000, 0));
    ObjectPool::Recycle(next);
    EXPECT_EQ(next->transform()->parent(), pool->transform());
}

TEST_F(Pool, AnExistingPoolInTheSceneIsFound) {
    SceneObject* holder = SceneObject::Create("holder");
    SceneObject* inner = SceneObject::Create("inner", holder->transform());
    // The pool sits on a child object with another name, so Instance() must search for the
    // component and not for an object called "ObjectPool". Otherwise it would make a second pool.
    auto* pool = inner->AddComponent<ObjectPool>();
    EXPECT_EQ(ObjectPool::Instance(), pool);
}
