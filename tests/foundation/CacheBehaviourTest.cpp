// CacheBehaviour: a found component is remembered while it lives, none is asked again, a destroyed
// one is replaced by what the object has now; kinds this engine has no class for answer none; and
// as a class-style script module reads it.
#include <gtest/gtest.h>

#include "foundation/CacheBehaviour.h"
#include "foundation/FoundationBindings.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Light.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/lua/EngineBindings.h"
#include "tests/platform/LuaTestFixture.h"

using namespace engine;
using jex::CacheBehaviour;

namespace {

// Drives a CacheBehaviour on a live scene object, first through its C++ getters and then through
// the property reads of a class-style Lua module. The C++ test adds and destroys components
// between reads, so each expectation depends on the steps before it. The Lua fixture registers the
// binding lists before a script runs, and its test destroys the light from C++ to see the script's
// answer change.
class CacheBehaviourTest : public jextest::EngineTest {};

TEST_F(CacheBehaviourTest, RemembersWhatItFoundWhileItLivesAndAsksAgainOtherwise) {
    SceneObject* o = SceneObject::Create("Lamp");
    auto* cache = o->AddComponent<CacheBehaviour>();
    // Reading before a light exists matters: if this null were remembered as an answer, the next
    // read would miss first.
    EXPECT_EQ(cache->light(), nullptr);
    Light* first = o->AddComponent<Light>();
    EXPECT_EQ(cache->light(), first) << "an answer of none is asked again";
    Light* second = o->AddComponent<Light>();
    EXPECT_EQ(cache->light(), first) << "the remembered one while it lives";
    (void)second;
    DestroyImmediate(first);
    // Added before the cache is read again, so the object holds second and third at that moment.
    // Expecting second shows that the earliest remaining light is taken, not the newest.
    Light* third = o->AddComponent<Light>();
    EXPECT_EQ(cache->light(), second) << "a destroyed one is replaced by the object's first one now";
    DestroyImmediate(second);
    EXPECT_EQ(cache->light(), third) << "a newly added light after the old one was destroyed";

    Camera* cam = o->AddComponent<Camera>();
    auto* col = o->AddComponent<Collider>();
    auto* col2 = o->AddComponent<Collider2D>();
    auto* ps = o->AddComponent<ParticleSystem>();
    auto* mr = o->AddComponent<MeshRenderer>();
    EXPECT_EQ(cache->camera(), cam);
    EXPECT_EQ(cache->collider(), col);
    EXPECT_EQ(cache->collider2D(), col2);
    EXPECT_EQ(cache->particleSystem(), ps);
    EXPECT_EQ(cache->renderer(), mr) << "a derived renderer is a renderer";
    for (Component* none :
         {cache->animation(), cache->constantForce(), cache->guiText(), cache->guiTexture(),
          cache->hingeJoint(), cache->networkView(), cache->rigidbody(), cache->rigidbody2D()})
        EXPECT_EQ(none, nullptr) << "kinds this engine has no class for";
}

class CacheBehaviourLua : public jextest::LuaTest {
  protected:
    void SetUp() override {
        // The base set-up has to come first, since the loops below register into lua->state().
        LuaTest::SetUp();
        for (auto r : jexlua::EngineBindList()) r(lua->state());
        for (auto r : jexlua::EngineUIBindList()) r(lua->state());
        for (auto r : jex::FoundationBindList()) r(lua->state());
    }
};

TEST_F(CacheBehaviourLua, AClassStyleModuleReadsItsObjectsComponentsThroughTheCache) {
    SceneObject* o = SceneObject::Create("Lamp");
    // Lamp.new looks this component up while the script loads, so it must be on the object before
    // DoString runs.
    o->AddComponent<CacheBehaviour>();
    Light* light = o->AddComponent<Light>();
    light->intensity = 2;
    lua->DoString(R"(
        local Lamp = {}
        Lamp.__index = Lamp
        function Lamp.new(obj) return setmetatable({ cache = obj:GetComponent(CacheBehaviour) }, Lamp) end
        function Lamp:hasLight() return not IsNull(self.cache.light) end
        function Lamp:camera() return self.cache.camera end
        lamp = Lamp.new(Engine.SceneObject.Find("Lamp"))
    )");
    EXPECT_EQ(Eval("lamp:hasLight(), lamp:camera() == nil, lamp.cache.light == lamp.cache.light"),
              "true,true,true");
    DestroyImmediate(light);
    // The module still holds the same cache object, so the changed answer comes from a new read of
    // its light property.
    EXPECT_EQ(Eval("lamp:hasLight()"), "false");
}

}  // namespace
