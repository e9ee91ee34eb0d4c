// Engine objects in Lua: held by weak handle, nil when they cross destroyed, a clear error when a
// script uses one that died, IsNull for both, and one userdata per object while it lives.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/SceneObject.h"
#include "tests/platform/LuaTestFixture.h"

namespace {

class Probe : public engine::Component {
    JEX_COMPONENT(Probe)
  public:
    int hits = 0;
    int Hit() { return ++hits; }
};
JEX_DEFINE_COMPONENT(Probe, engine::Component, "Test.LuaProbe", nullptr)

engine::SceneObject* CreateObject(const std::string& name) {
    return engine::SceneObject::Create(name);
}
engine::SceneObject* FindObject(const std::string& path) {
    return engine::SceneObject::Find(path);
}
void SetObjectName(engine::SceneObject& o, std::string name) {
    o.setName(std::move(name));
}
Probe* AddProbe(engine::SceneObject& o) {
    return o.AddComponent<Probe>();
}
// Returns the component as its base type: the script still gets the most derived registered type.
engine::Component* LastComponent(const engine::SceneObject& o) {
    return o.components().empty() ? nullptr : o.components().back().get();
}
engine::SceneObject* OwnerOf(const engine::Component* c) {
    return c ? c->sceneObject() : nullptr;
}
void DestroyNow(engine::Object* o) {
    engine::DestroyImmediate(o);
}

void RegisterEngineTypes(lua_State* L) {
    jexlua::Class<engine::SceneObject>(L, "Engine.SceneObject")
        .Factory<&CreateObject>()
        .Static<&FindObject>("Find")
        .Property<&engine::SceneObject::name, &SetObjectName>("name")
        .Method<&AddProbe>("AddProbe")
        .Method<&LastComponent>("GetLastComponent");
    jexlua::Class<engine::Component>(L, "Engine.Component")
        .Property<&engine::Component::sceneObject>("sceneObject")
        .Property<&engine::Component::enabled, &engine::Component::setEnabled>("enabled")
        .Static<&OwnerOf>("OwnerOf");
    jexlua::Class<Probe, engine::Component>(L, "Test.Probe")
        .Method<&Probe::Hit>("Hit")
        .Field<&Probe::hits>("hits");
}

class LuaObjects : public jextest::LuaTest {
  protected:
    void SetUp() override {
        LuaTest::SetUp();
        RegisterEngineTypes(lua->state());
    }
};

TEST_F(LuaObjects, ScriptsMakeFindAndUseEngineObjects) {
    lua->DoString("o = Engine.SceneObject('hero'); p = o:AddProbe(); p:Hit(); p:Hit()");
    auto* hero = engine::SceneObject::Find("/hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->GetComponent<Probe>()->hits, 2);
    struct Case {
        const char* exprs;
        const char* expected;
    };
    const Case cases[] = {
        {"o.name, tostring(o)", "hero,hero (Engine.SceneObject)"},
        {"(function() o.name = 'villain'; return o.name end)()", "villain"},
        // a component reached through its base type arrives as its own registered type
        {"o:GetLastComponent():Hit(), p.hits", "3,3"},
        // a derived object passes where its base is taken; base members apply to it
        {"Engine.Component.OwnerOf(p).name, p.sceneObject.name, p.enabled", "villain,villain,true"},
        // a component goes by its object's name in tostring, as in its name
        {"tostring(p), tostring(o:GetLastComponent())", "villain (Test.Probe),villain (Test.Probe)"},
        {"(function() p.enabled = false; return p.enabled end)()", "false"},
    };
    for (const auto& c : cases) EXPECT_EQ(Eval(c.exprs), c.expected) << c.exprs;
}

TEST_F(LuaObjects, OneUserdataPerLivingObject) {
    auto* obj = engine::SceneObject::Create("a");
    lua->SetGlobal("x", obj);
    lua->SetGlobal("y", engine::Ref<engine::SceneObject>(obj));
    EXPECT_EQ(Eval("rawequal(x, y), rawequal(x, Engine.SceneObject.Find('/a')), ({[x] = 1})[y]"),
              "true,true,1");
    // A component pushed as Component and as Probe is still the one userdata.
    auto* probe = obj->AddComponent<Probe>();
    lua->SetGlobal("c1", static_cast<engine::Component*>(probe));
    lua->SetGlobal("c2", probe);
    EXPECT_EQ(Eval("rawequal(c1, c2)"), "true");
    EXPECT_EQ(lua->Global("x").As<engine::SceneObject*>(), obj);
}

TEST_F(LuaObjects, DestroyedObjectsCrossAsNilAndDeadUserdataRaise) {
    auto* obj = engine::SceneObject::Create("doomed");
    auto* probe = obj->AddComponent<Probe>();
    lua->SetGlobal("o", obj);
    lua->SetGlobal("p", probe);
    EXPECT_EQ(Eval("IsNull(o), IsNull(p), IsNull(nil), IsNull(0), IsNull({})"),
              "false,false,true,false,false");

    // Destroy is deferred to the end of the frame: until then the object is alive.
    engine::Destroy(obj);
    EXPECT_EQ(Eval("IsNull(o), o.name"), "false,doomed");
    Step();
    EXPECT_EQ(Eval("IsNull(o), IsNull(p), tostring(o)"), "true,true,null");
    EXPECT_EQ(ErrorOf("return o.name"), "test:1: attempt to use a destroyed Engine.SceneObject");
    EXPECT_EQ(ErrorOf("p:Hit()"), "test:1: attempt to use a destroyed Test.Probe");
    EXPECT_EQ(ErrorOf("p.hits = 1"), "test:1: attempt to use a destroyed Test.Probe");
    // Where a pointer is taken, a dead object reads as null.
    EXPECT_EQ(Eval("Engine.Component.OwnerOf(p)"), "nil");
    EXPECT_EQ(lua->Global("o").As<engine::SceneObject*>(), nullptr);

    // A destroyed object crossing into Lua is nil: scripts can compare it with nil.
    auto* gone = engine::SceneObject::Create("gone");
    engine::Ref<engine::SceneObject> ref(gone);
    engine::DestroyImmediate(gone);
    lua->SetGlobal("g", ref);
    lua->SetGlobal("h", ref.get());
    EXPECT_EQ(Eval("g == nil, h == nil, Engine.SceneObject.Find('/gone') == nil"), "true,true,true");
}

TEST_F(LuaObjects, ScriptObjectsDieWithTheEngineNotWithLua) {
    lua->DoString("o = Engine.SceneObject('kept'); o = nil");
    lua->CollectGarbage();
    ASSERT_NE(engine::SceneObject::Find("/kept"), nullptr);
    DestroyNow(engine::SceneObject::Find("/kept"));
    EXPECT_EQ(Eval("Engine.SceneObject.Find('/kept')"), "nil");
}

}  // namespace
