// The persistent root: one root, one component per manager type, and the destroyed state.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "script/JexSingleton.h"
#include "tests/support/TestEngine.h"

using namespace engine;
using jex::JexSingleton;

namespace {
// Two empty components that differ only in their type, which is what the lookup has to go by.
class ManagerA : public Component {
    JEX_COMPONENT(ManagerA)
};
class ManagerB : public Component {
    JEX_COMPONENT(ManagerB)
};
JEX_DEFINE_COMPONENT(ManagerA, Component, "Test.ManagerA", nullptr)
JEX_DEFINE_COMPONENT(ManagerB, Component, "Test.ManagerB", nullptr)

int RootsNamed(const std::string& name) {
    // Counts kept roots and scene roots alike, so a second root is noticed wherever it was made.
    // Each comparison adds 0 or 1.
    int n = 0;
    for (auto* o : SceneManager::KeptRoots()) n += o->name() == name;
    for (auto* o : SceneManager::Roots()) n += o->name() == name;
    return n;
}
}  // namespace

class Singleton : public jextest::EngineTest {};

TEST_F(Singleton, OneRootOneComponentPerType) {
    auto* a1 = JexSingleton::GetSingleTon<ManagerA>();
    auto* a2 = JexSingleton::GetSingleTon<ManagerA>();
    auto* b = JexSingleton::GetSingleTon<ManagerB>();
    ASSERT_NE(a1, nullptr);
    EXPECT_EQ(a1, a2);
    // Pointers to two unrelated classes do not compare, so both are cast to their common base.
    EXPECT_NE(static_cast<Component*>(b), static_cast<Component*>(a1));
    SceneObject* root = JexSingleton::SingletonObject();
    EXPECT_EQ(root->name(), "_Singleton_");
    EXPECT_EQ(root->GetComponents<ManagerA>().size(), 1u);
    EXPECT_NE(root->GetComponent<JexSingleton>(), nullptr);
    EXPECT_TRUE(root->keptAcrossScenes());
    EXPECT_EQ(RootsNamed("_Singleton_"), 1);

    // An empty builder is enough: the load only has to replace the scene.
    SceneManager::RegisterBuilder("level", [] {});
    SceneManager::LoadScene("level");
    Step();
    EXPECT_EQ(JexSingleton::GetSingleTon<ManagerA>(), a1);  // survives scene loads
}

TEST_F(Singleton, ExistingObjectOfThatNameBecomesRootAsIs) {
    // Made before the first request, so the name is already taken. The object is used without
    // gaining the component or being kept across scenes.
    auto* existing = SceneObject::Create("_Singleton_");
    EXPECT_EQ(JexSingleton::SingletonObject(), existing);
    EXPECT_EQ(existing->GetComponent<JexSingleton>(), nullptr);
    EXPECT_FALSE(existing->keptAcrossScenes());
}

TEST_F(Singleton, DestroyedRootYieldsNothingUntilCleared) {
    SceneObject* root = JexSingleton::SingletonObject();
    JexSingleton::GetSingleTon<ManagerA>();
    Destroy(root);
    // The flag is read after a step, which lets the destruction be carried out.
    Step();
    EXPECT_TRUE(JexSingleton::IsDestroy());
    EXPECT_TRUE(Logged(LogType::Info, "mSingletonObj OnDestroy"));
    // While the flag is set both calls return null and make no new root, so callers have to expect
    // null during shutdown.
    EXPECT_EQ(JexSingleton::SingletonObject(), nullptr);
    EXPECT_EQ(JexSingleton::GetSingleTon<ManagerA>(), nullptr);
    EXPECT_EQ(RootsNamed("_Singleton_"), 0);

    JexSingleton::SetIsDestroy(true);  // writing anything clears the flag
    EXPECT_FALSE(JexSingleton::IsDestroy());
    // With the flag cleared, the request builds a new root and a new component.
    auto* fresh = JexSingleton::GetSingleTon<ManagerA>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh->sceneObject(), nullptr);
    EXPECT_EQ(RootsNamed("_Singleton_"), 1);
}

TEST_F(Singleton, SingletonComponentElsewhereChangesNothing) {
    SceneObject* root = JexSingleton::SingletonObject();
    auto* other = SceneObject::Create("other");
    other->AddComponent<JexSingleton>();
    // Only the end of the root itself may set the flag, not that of any object carrying the
    // component.
    DestroyImmediate(other);
    EXPECT_FALSE(JexSingleton::IsDestroy());
    EXPECT_EQ(JexSingleton::SingletonObject(), root);
}
