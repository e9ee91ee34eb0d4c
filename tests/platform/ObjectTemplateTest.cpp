// Object templates and scene assets from bundles built by the bundle writer and from packaged
// resources: prototypes outside every scene, copies with their life cycle and re-pointed
// references, assets decoded once per open bundle, textures and sprites through libpng, the
// asynchronous requests, and what damaged or malformed input gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/engine/Asset.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/AssetBundleManifest.h"
#include "platform/engine/AssetBundleRequest.h"
#include "platform/engine/AssetBundleWriter.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ObjectTemplate.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TextAsset.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/Time.h"
#include "platform/lua/EngineBindings.h"
#include "tests/platform/LuaTestFixture.h"

using namespace engine;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Exercises templates, scenes and assets from end to end. The Templates fixture builds bundles in
// memory with AssetBundleWriter, opens them through Open and keeps them in its bundles vector,
// while the tests work with borrowed pointers. Widget components append their handler calls to
// g_events, which shows when a copy comes to life and that a prototype does not. Pointer
// comparisons tell shared assets from copied objects, the log tells why something did not load,
// and Step moves the engine on one frame for whatever is deferred.
std::vector<std::string> g_events;

// A component with plain and reference fields that records its handlers.
class Widget : public Component {
    JEX_COMPONENT(Widget)
  public:
    std::string label;
    int count = 0;
    Color tint = Color::white();
    // target and prefab have the same type; whether one ends up at an object of the tree or at
    // another template depends on the reference written in the JSON, a "path" or an "asset".
    Ref<SceneObject> target;
    Ref<Widget> peer;
    Ref<Transform> anchor;
    Ref<Sprite> icon;
    Ref<TextAsset> note;
    Ref<SceneObject> prefab;

  protected:
    // Gives for example "OK.ok." for the button, so an event tells both the object's name, with
    // any "(Clone)", and the widget's label.
    std::string Id() const { return sceneObject()->name() + "." + label + "."; }
    // The peer's label is part of the event because it proves that references are set before this
    // handler runs; "-" stands for a null peer.
    void OnCreate() override { g_events.push_back(Id() + "create:" + (peer ? peer->label : "-")); }
    void OnEnable() override { g_events.push_back(Id() + "enable"); }
    void OnStart() override { g_events.push_back(Id() + "start"); }
    void OnDestroy() override { g_events.push_back(Id() + "destroy"); }
};
// These names are the keys allowed under "fields" in a template. A key not declared here, such as
// "colour" in a later test, is left out with a warning.
void WidgetFields(ComponentType& t) {
    t.Field("label", &Widget::label)
        .Field("count", &Widget::count)
        .Field("tint", &Widget::tint)
        .Reference("target", &Widget::target)
        .Reference("peer", &Widget::peer)
        .Reference("anchor", &Widget::anchor)
        .Reference("icon", &Widget::icon)
        .Reference("note", &Widget::note)
        .Reference("prefab", &Widget::prefab);
}
JEX_DEFINE_COMPONENT(Widget, Component, "Test.Widget", WidgetFields)

std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// A w x h PNG whose pixel (x, y) is (x, y, 7, 255).
std::vector<std::uint8_t> Png(int w, int h) {
    // Coordinates are narrowed to bytes, so pixels stay distinct up to 256 in each direction; the
    // largest picture here is 16 x 8. Rows are written from y = 0, which is the row that
    // GetPixel(x, 0) reads.
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7, 255});
    return Texture2D(w, h, std::move(rgba)).EncodePng();
}

// The UI template of the tests: a root with a rect transform, a panel holding a button, and
// references to objects and components of its own tree and to the bundle's assets.
json CanvasTemplate() {
    // Paths start at the template's root, not at the object that holds the reference: the empty
    // path inside OK means Canvas. A reference without "type" takes the type of its field, so
    // {"path": ""} gives the Widget for peer and the object for target. The Hidden child is
    // inactive so that the tests can see its flag copied and its handlers stay silent.
    return json::parse(R"({
      "name": "Canvas", "layer": 5, "tag": "UI",
      "transform": {"type": "Engine.RectTransform",
                    "fields": {"sizeDelta": [800, 600], "pivot": [0, 1], "localPosition": [1, 2, 3]}},
      "components": [
        {"type": "Test.Widget", "fields": {"label": "root", "count": 3, "tint": [1, 0, 0, 1],
                                           "target": {"path": "Panel/OK"},
                                           "peer": {"path": "Panel/OK", "type": "Test.Widget"},
                                           "anchor": {"path": "", "type": "Engine.Transform"},
                                           "icon": {"asset": "icon"}, "note": {"asset": "readme"}}},
        {"type": "Engine.Camera", "enabled": false, "fields": {"cullingMask": 32}}
      ],
      "children": [
        {"name": "Panel", "children": [
          {"name": "OK", "layer": 5, "components": [
            {"type": "Test.Widget", "fields": {"label": "ok", "peer": {"path": ""}, "target": {"path": ""}}}]},
          {"name": "Hidden", "active": false, "components": [{"type": "Test.Widget", "fields": {"label": "hidden"}}]}
        ]}
      ]})");
}

void Write(const fs::path& p, const std::vector<std::uint8_t>& b) {
    // The stream does not create directories, so a path such as Art/logo.png needs its parent made
    // first.
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
}

class Templates : public jextest::LuaTest {
  protected:
    // The base SetUp comes first because it brings up the engine and the Lua state. The event list
    // is a global, so entries from the test before would otherwise show up in this one.
    void SetUp() override {
        LuaTest::SetUp();
        (void)Widget::StaticType();
        g_events.clear();
    }
    // Bundles are closed while the engine still runs, since destroying one also destroys the
    // objects it decoded.
    void TearDown() override {
        bundles.clear();
        LuaTest::TearDown();
    }

    // The UI bundle: the canvas template, a texture atlas, sprites, a text asset.
    static AssetBundleWriter UiWriter(const std::string& name = "ui.u3d") {
        // The order of these calls is the table order that LoadAllAssets follows, so moving or
        // adding an entry changes the expected lists and the count of five.
        AssetBundleWriter w(name);
        w.Add("Canvas", AssetKind::Template, Bytes(CanvasTemplate().dump()));
        w.Add("atlas", AssetKind::Texture, Png(16, 8));
        // This sprite carries no picture of its own: it names another entry as its texture and
        // cuts out a rect, 4 + 8 = 12 of 16 across and 2 + 4 = 6 of 8 down. The badge below is the
        // other kind, with its own PNG and no description.
        w.Add("icon", AssetKind::Sprite, {},
              {{"texture", "atlas"}, {"rect", {4, 2, 8, 4}}, {"pivot", {0, 0}}});
        w.Add("badge", AssetKind::Sprite, Png(3, 5));
        w.AddText("readme", "hello");
        return w;
    }
    // The fixture owns the bundle and the caller borrows it. The pointer survives later calls,
    // because the vector moves the unique_ptr and not the bundle, and it ends with bundles.clear()
    // or TearDown.
    AssetBundle* Open(const AssetBundleWriter& w) {
        bundles.push_back(AssetBundle::LoadFromMemory(w.Finish()));
        return bundles.back().get();
    }
    // Gives null for a path that does not exist. Inactive objects are found too, which the checks
    // on Panel/Hidden rely on.
    static SceneObject* Child(SceneObject* o, const std::string& path) {
        Transform* t = o->transform()->Find(path);
        return t ? t->sceneObject() : nullptr;
    }

    std::vector<std::unique_ptr<AssetBundle>> bundles;
};

}  // namespace

TEST_F(Templates, ATemplateLoadsOnceAsAPrototypeOutsideEveryScene) {
    AssetBundle* ui = Open(UiWriter());
    // Both the first load and the later ones must give this very object; the references checked
    // below are compared by address, so a second decoding would break them.
    auto* proto = ui->LoadAsset<SceneObject>("Canvas");
    ASSERT_NE(proto, nullptr);
    EXPECT_EQ(ui->LoadAsset<SceneObject>("Canvas"), proto) << "decoded once per open bundle";
    EXPECT_EQ(ui->LoadAsset("Canvas", AssetType::Any()), proto);

    // Built as the tree says.
    EXPECT_EQ(proto->name(), "Canvas");
    EXPECT_EQ(proto->layer, 5);
    EXPECT_EQ(proto->tag, "UI");
    // The cast checks the transform's real type: the template asks for a RectTransform in place of
    // the plain Transform, and its fields must land there.
    auto* rect = dynamic_cast<RectTransform*>(proto->transform());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->sizeDelta, (Vector2{800, 600}));
    EXPECT_EQ(rect->pivot, (Vector2{0, 1}));
    // The template does not mention anchorMin, so this is the default of a new RectTransform.
    EXPECT_EQ(rect->anchorMin, (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(rect->localPosition, (Vector3{1, 2, 3}));
    auto* w = proto->GetComponent<Widget>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->count, 3);
    EXPECT_EQ(w->tint, (Color{1, 0, 0, 1}));
    auto* cam = proto->GetComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->cullingMask, 32);
    // "enabled" stands beside "fields" in the tree and applies to the component itself.
    EXPECT_FALSE(cam->enabled());
    SceneObject* ok = Child(proto, "Panel/OK");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(w->target.get(), ok);
    EXPECT_EQ(w->peer.get(), ok->GetComponent<Widget>());
    EXPECT_EQ(w->anchor.get(), proto->transform());
    // Loading the template has already decoded the icon it refers to, and asking the bundle by
    // name gives the same sprite.
    EXPECT_EQ(w->icon.get(), ui->LoadAsset<Sprite>("icon"));
    EXPECT_EQ(w->note.get(), ui->LoadAsset<TextAsset>("readme"));
    EXPECT_EQ(ok->GetComponent<Widget>()->target.get(), proto);
    // Asking for a component type gives the template root's component.
    EXPECT_EQ(ui->LoadAsset<Camera>("Canvas"), cam);
    EXPECT_EQ(ui->LoadAsset<Widget>("Canvas"), w);

    // Never live, though active: no handler ran and none runs; its flags are its own.
    EXPECT_TRUE(proto->activeSelf());
    EXPECT_FALSE(proto->activeInHierarchy());
    EXPECT_TRUE(proto->isPrototype());
    EXPECT_FALSE(Child(proto, "Panel/Hidden")->activeSelf());
    // Two frames give a start handler the chance to run, if the prototype were live after all.
    Step(2);
    EXPECT_TRUE(g_events.empty());
    // Outside every scene: no list of roots, no find, no scene load, no platform message reaches it.
    auto roots = SceneManager::Roots(), kept = SceneManager::KeptRoots();
    EXPECT_EQ(std::count(roots.begin(), roots.end(), proto), 0);
    EXPECT_EQ(std::count(kept.begin(), kept.end(), proto), 0);
    EXPECT_EQ(SceneObject::Find("Canvas"), nullptr);
    EXPECT_EQ(SceneObject::Find("/Canvas/Panel"), nullptr);
    // Keeping a prototype across scenes has no effect: it belongs to the bundle and does not join
    // the kept roots.
    proto->DontDestroyOnLoad();
    EXPECT_FALSE(proto->keptAcrossScenes());
    // The load takes effect in the following Step, so the prototype has to outlive that frame.
    SceneManager::LoadScene("empty");
    Step();
    EXPECT_TRUE(proto->alive());
    EXPECT_EQ(ui->LoadAsset<SceneObject>("Canvas"), proto);
}

TEST_F(Templates, InstantiateRunsTheLifeCycleAndPointsReferencesAtTheCopy) {
    AssetBundle* ui = Open(UiWriter());
    auto* proto = ui->LoadAsset<SceneObject>("Canvas");
    ASSERT_NE(proto, nullptr);
    // The copy is live at once: creation and enabling run inside Instantiate, object by object
    // from the root down. Hidden is inactive and adds no events, and "(Clone)" is added to the
    // name of the root alone.
    SceneObject* copy = SceneObject::Instantiate(*proto);
    // Creation handlers see finished copies: the root's peer is already the copy's button.
    EXPECT_EQ(g_events, (std::vector<std::string>{"Canvas(Clone).root.create:ok", "Canvas(Clone).root.enable",
                                                  "OK.ok.create:root", "OK.ok.enable"}));
    EXPECT_FALSE(copy->isPrototype());
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(dynamic_cast<RectTransform*>(copy->transform())->sizeDelta, (Vector2{800, 600}));
    EXPECT_FALSE(Child(copy, "Panel/Hidden")->activeSelf()) << "copies take the template's flags";
    EXPECT_FALSE(copy->GetComponent<Camera>()->enabled());

    auto* w = copy->GetComponent<Widget>();
    SceneObject* ok = Child(copy, "Panel/OK");
    // In the prototype these references lead to the prototype's own objects. Each has to lead to
    // the matching object of the copy, or a click on the copy's button would work on the template.
    EXPECT_EQ(w->target.get(), ok);
    EXPECT_EQ(w->peer.get(), ok->GetComponent<Widget>());
    EXPECT_EQ(w->anchor.get(), copy->transform());
    EXPECT_EQ(ok->GetComponent<Widget>()->target.get(), copy);
    // Assets are shared, not copied.
    EXPECT_EQ(w->icon.get(), ui->LoadAsset<Sprite>("icon"));

    // Cleared so that the next comparison sees just what the following frame adds.
    g_events.clear();
    Step();
    // Start handlers wait for the first frame after creation, which is why they were missing from
    // the list above.
    EXPECT_EQ(g_events, (std::vector<std::string>{"Canvas(Clone).root.start", "OK.ok.start"}));
    EXPECT_EQ(SceneObject::Find("Canvas(Clone)/Panel/OK"), ok);

    // A copy of a copy re-points at its own objects too, and a copy of a component gives its
    // counterpart.
    SceneObject* again = SceneObject::Instantiate(*copy);
    EXPECT_EQ(again->GetComponent<Widget>()->target.get(), Child(again, "Panel/OK"));
    // Copying a component copies its whole object and returns the new object's matching component.
    // Here OK is the root of what is copied, so it gets the "(Clone)".
    Component* okCopy = SceneObject::Instantiate(*ok->GetComponent<Widget>());
    ASSERT_NE(okCopy, nullptr);
    EXPECT_EQ(okCopy->sceneObject()->name(), "OK(Clone)");
    // Its target was outside the copied tree: kept as it was.
    EXPECT_EQ(static_cast<Widget*>(okCopy)->target.get(), copy);
}

TEST_F(Templates, TexturesAndSpritesComeThroughLibpng) {
    AssetBundle* ui = Open(UiWriter());
    auto* atlas = ui->LoadAsset<Texture2D>("atlas");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->width(), 16);
    EXPECT_EQ(atlas->height(), 8);
    // PNG is lossless, so the bytes 5, 3 and 7 come back exactly and compare equal after the
    // division by 255.
    EXPECT_EQ(atlas->GetPixel(5, 3), (Color{5 / 255.0f, 3 / 255.0f, 7 / 255.0f, 1}));
    // x = 16 is one past the last column of a texture 16 wide; reading outside gives the clear
    // colour.
    EXPECT_EQ(atlas->GetPixel(16, 0), Color::clear());
    auto* icon = ui->LoadAsset<Sprite>("icon");
    ASSERT_NE(icon, nullptr);
    // The sprite shares the atlas with the bundle's own entry instead of decoding the picture a
    // second time.
    EXPECT_EQ(icon->texture(), atlas);
    EXPECT_EQ(icon->rect(), (Rect{4, 2, 8, 4}));
    EXPECT_EQ(icon->pivot(), (Vector2{0, 0}));
    // A sprite of its own PNG: its texture whole, the pivot in the middle.
    auto* badge = ui->LoadAsset<Sprite>("badge");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->texture()->width(), 3);
    EXPECT_EQ(badge->rect(), (Rect{0, 0, 3, 5}));
    EXPECT_EQ(badge->pivot(), (Vector2{0.5f, 0.5f}));
    // A type that the asset is not gives nothing; all of a type in table order.
    EXPECT_EQ(ui->LoadAsset<Texture2D>("icon"), nullptr);
    // A missing name and a wrong type look the same to the caller: null.
    EXPECT_EQ(ui->LoadAsset<Sprite>("absent"), nullptr);
    EXPECT_EQ(ui->LoadAllAssets(AssetType::Of<Sprite>()), (std::vector<Object*>{icon, badge}));
    // Canvas, atlas, icon, badge and readme. The texture made for the badge is not an entry of its
    // own and is not counted.
    EXPECT_EQ(ui->LoadAllAssets(AssetType::Any()).size(), 5u);
}

TEST_F(Templates, UnloadWithItsObjectsLeavesEveryHandleNullButTheCopies) {
    AssetBundle* ui = Open(UiWriter());
    // Ref handles are used here because they can still be asked after their object is destroyed,
    // when a raw pointer would dangle.
    Ref<SceneObject> proto(ui->LoadAsset<SceneObject>("Canvas"));
    Ref<Sprite> icon(ui->LoadAsset<Sprite>("icon"));
    Ref<Texture2D> atlas(ui->LoadAsset<Texture2D>("atlas"));
    // This texture has no name in the bundle and is reached through its sprite, yet it has to go
    // with the bundle as well.
    Ref<Texture2D> badgeTexture(ui->LoadAsset<Sprite>("badge")->texture());
    SceneObject* copy = SceneObject::Instantiate(*proto);
    Ref<Widget> w(copy->GetComponent<Widget>());
    // From here on the bundle is closed but the AssetBundle object still exists, so it can be
    // asked below and answers with null and a log line.
    ui->Unload(true);
    // The last two are fields of the copy: it lives on, but the shared assets it shows are gone.
    for (bool gone : {proto.isNull(), icon.isNull(), atlas.isNull(), badgeTexture.isNull(), w->icon.isNull(),
                      w->note.isNull()})
        EXPECT_TRUE(gone);
    EXPECT_TRUE(w) << "a copy is the scene's, not the bundle's";
    EXPECT_EQ(w->target.get(), Child(copy, "Panel/OK"));
    EXPECT_EQ(ui->LoadAsset<Sprite>("icon"), nullptr);
    EXPECT_TRUE(Logged(LogType::Error, "the bundle is unloaded"));

    // Without its objects the decoded assets stay for the run.
    AssetBundle* again = Open(UiWriter());
    Ref<Sprite> kept(again->LoadAsset<Sprite>("icon"));
    Ref<SceneObject> keptProto(again->LoadAsset<SceneObject>("Canvas"));
    // With false the bundle gives up its decoded objects instead of destroying them, so the
    // handles stay valid.
    again->Unload(false);
    EXPECT_TRUE(kept);
    EXPECT_TRUE(kept->texture());
    EXPECT_TRUE(keptProto);
    bundles.clear();  // destroying a bundle unloads it with its objects; these were given up already
    EXPECT_TRUE(kept);
}

TEST_F(Templates, ReferencesReachAssetsOfOtherOpenBundlesByName) {
    // The name given to the writer is the one that a "bundle" key in another bundle's references
    // has to match.
    AssetBundleWriter common("common.u3d");
    common.Add("atlas", AssetKind::Texture, Png(4, 4));
    common.Add("star", AssetKind::Sprite, {}, {{"texture", "atlas"}});
    common.Add("Button", AssetKind::Template, Bytes(R"({"name": "Button"})"));
    AssetBundleWriter screens("screens.u3d");
    screens.Add("Menu", AssetKind::Template, Bytes(R"({"name": "Menu", "components": [{"type": "Test.Widget",
        "fields": {"icon": {"bundle": "common.u3d", "asset": "star"},
                   "prefab": {"bundle": "common.u3d", "asset": "Button"},
                   "note": {"bundle": "nowhere.u3d", "asset": "x"}}}]})"));
    screens.Add("Lonely", AssetKind::Template,
                Bytes(R"({"name": "Lonely", "components": [{"type": "Test.Widget",
        "fields": {"icon": {"bundle": "common.u3d", "asset": "star"}}}]})"));
    // screens is opened before common on purpose; opening both at once would hide what a missing
    // dependency does.
    AssetBundle* s = Open(screens);
    // Before its dependency is open the reference is null and logged; the template still loads.
    auto* lonely = s->LoadAsset<Widget>("Lonely");
    ASSERT_NE(lonely, nullptr);
    EXPECT_FALSE(lonely->icon);
    EXPECT_TRUE(Logged(LogType::Warning,
                       "asset star (Engine.Sprite) of bundle common.u3d not found; the reference is null"));

    AssetBundle* c = Open(common);
    // References are looked up when a template is decoded, and that happens once per open bundle.
    // Lonely is therefore used up, and this half needs a template that has not been loaded before.
    auto* menu = s->LoadAsset<Widget>("Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->icon.get(), c->LoadAsset<Sprite>("star"));
    EXPECT_EQ(menu->prefab.get(), c->LoadAsset<SceneObject>("Button"));
    // A reference to a template leads to the prototype itself, ready for Instantiate, and not to a
    // live copy.
    EXPECT_TRUE(menu->prefab->isPrototype());
    EXPECT_FALSE(menu->note);
    // The reference crosses bundles without owning anything, so unloading common empties the
    // fields of Menu while Menu itself stays loaded.
    c->Unload(true);
    EXPECT_FALSE(menu->icon) << "the other bundle's asset went with its bundle";
    EXPECT_FALSE(menu->prefab);
}

TEST_F(Templates, WhatDoesNotReadGivesNullAndALogLineNeverAnException) {
    // logged is a fragment of the expected message. Many begin with the path of the faulty object,
    // as in "a/b:" for child b of root a; a child without a usable name appears as "?".
    struct Case {
        const char* what;
        std::string tree;
        std::string logged;
    } cases[] = {
        {"no JSON", "{\"name\": ", "is not JSON"},
        {"no name", R"({"layer": 1})", "an object has no string \"name\""},
        {"layer out of range", R"({"name": "a", "layer": 40})",
         "a: \"layer\" is not a whole number from 0 to 31"},
        {"active not a flag", R"({"name": "a", "active": "yes"})", "a: \"active\" is not true or false"},
        {"children not a list", R"({"name": "a", "children": {}})", "a: \"children\" is not an array"},
        {"child without name", R"({"name": "a", "children": [{"tag": "x"}]})",
         "a/?: an object has no string \"name\""},
        {"component without type", R"({"name": "a", "components": [{"fields": {}}]})",
         "a: component 0: no string \"type\""},
        {"field of the wrong shape",
         R"({"name": "a", "children": [{"name": "b", "components": [{"type": "Test.Widget", "fields": {"tint": [1, 2]}}]}]})",
         "a/b: component 0 (Test.Widget): field tint: not a colour"},
        {"field of the wrong type",
         R"({"name": "a", "components": [{"type": "Test.Widget", "fields": {"count": "3"}}]})",
         "field count"},
        {"transform of no transform type", R"({"name": "a", "transform": {"type": "Engine.Camera"}})",
         "a: transform type Engine.Camera is no transform type"},
        {"a transform among the components",
         R"({"name": "a", "components": [{"type": "Engine.RectTransform"}]})",
         "a transform goes in \"transform\""},
        {"reference of no shape",
         R"({"name": "a", "components": [{"type": "Test.Widget", "fields": {"target": "b"}}]})",
         "field target: a reference is null or an object"},
        {"reference with path and asset",
         R"({"name": "a", "components": [{"type": "Test.Widget", "fields": {"target": {"path": "", "asset": "x"}}}]})",
         "a reference names a \"path\" or an \"asset\""},
        {"reference to the wrong kind",
         R"({"name": "a", "components": [{"type": "Test.Widget", "fields": {"peer": {"path": "", "type": "Engine.SceneObject"}}}]})",
         "field peer takes a Test.Widget, which a is not"},
        {"reference to a type that is none",
         R"({"name": "a", "components": [{"type": "Test.Widget", "fields": {"icon": {"asset": "x", "type": "Nope"}}}]})",
         "no asset type Nope"},
        {"nested too deep", std::string(), "objects nested deeper than 128 levels"},
    };
    // 200 levels of children: within the JSON limit, past the tree's.
    std::string deep;
    // Builds 200 nested objects around a leaf, 201 in all, against a limit of 128. Each level
    // opens an object and an array, and the second loop closes them in the opposite order.
    for (int i = 0; i < 200; ++i) deep += R"({"name": "n", "children": [)";
    deep += R"({"name": "leaf"})";
    for (int i = 0; i < 200; ++i) deep += "]}";
    // The table's last row was left without a tree for this, so "nested too deep" has to stay last
    // when rows are added.
    cases[std::size(cases) - 1].tree = deep;

    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        AssetBundleWriter w("bad.u3d");
        w.Add("t", AssetKind::Template, Bytes(c.tree));
        AssetBundle* b = Open(w);
        // Counted before the load to show that a tree which fails halfway, such as one with a bad
        // second level, leaves no object behind in the scene.
        std::size_t objects = SceneManager::Roots().size();
        Object* got = nullptr;
        EXPECT_NO_THROW(got = b->LoadAsset("t", AssetType::Any()));
        EXPECT_EQ(got, nullptr);
        EXPECT_TRUE(Logged(LogType::Error, "Asset t of bundle bad.u3d does not load: ")) << c.what;
        EXPECT_TRUE(Logged(LogType::Error, c.logged)) << c.what;
        EXPECT_EQ(SceneManager::Roots().size(), objects);
        // The first message reads the same for each row, so without clearing, an earlier row's
        // line would satisfy a later row.
        engine::Log::Clear();
    }
    // Left out, with a warning, and the rest loads: components of unknown types, undeclared fields,
    // paths that name nothing.
    AssetBundleWriter w("lenient.u3d");
    w.Add("t", AssetKind::Template, Bytes(R"({"name": "a", "components": [{"type": "Game.Gone"},
        {"type": "Test.Widget", "fields": {"label": "x", "colour": 3, "target": {"path": "nowhere"},
                                           "anchor": {"path": "", "type": "Engine.RectTransform"}}}]})"));
    // The unknown component at index 0 is skipped and the Widget after it is still built, so
    // asking for the Widget shows that the load went on.
    auto* widget = Open(w)->LoadAsset<Widget>("t");
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->label, "x");
    // A path that names nothing costs just the reference. A reference of the wrong shape or kind,
    // as in the table above, costs the whole template.
    EXPECT_FALSE(widget->target);
    EXPECT_TRUE(Logged(
        LogType::Warning,
        "Template lenient.u3d/t: a: component 0 (Game.Gone): no component type of that name; left out"));
    EXPECT_TRUE(Logged(LogType::Warning, "field colour: not a field of Test.Widget; left out"));
    EXPECT_TRUE(Logged(LogType::Warning, "no object at path \"nowhere\"; the reference is null"));
    EXPECT_TRUE(
        Logged(LogType::Warning, "the object at \"\" has no Engine.RectTransform; the reference is null"));
}

// Puts several kinds of bad entry beside each other in one bundle, so it also shows that one
// failing entry does not keep the bundle from opening or the others from giving their own result.
TEST_F(Templates, DamagedEntriesPngsAndCyclesGiveNull) {
    AssetBundleWriter w("mixed.u3d");
    // Added first, so it is stored as assets/0, the name searched for below.
    w.AddText("script", std::string(4000, 'a'));
    // The hex escape ends before the P, which is no hex digit. The data therefore opens with the
    // first four bytes of the PNG signature and fails after that.
    w.Add("junk", AssetKind::Texture, Bytes("\x89PNG but no picture"));
    // The rect ends at 0 + 3 = 3 across, one pixel beyond a texture 2 wide.
    w.Add("huge", AssetKind::Sprite, Png(2, 2), {{"rect", {0, 0, 3, 1}}});
    w.Add("orphan", AssetKind::Sprite, {}, {{"texture", "missing"}});
    w.Add("self", AssetKind::Template, Bytes(R"({"name": "self", "components": [{"type": "Test.Widget",
        "fields": {"prefab": {"asset": "self"}}}]})"));
    w.Add("clip", AssetKind::Audio, Bytes("RIFF"));
    auto bytes = w.Finish();
    // Break the stored text's bytes (its CRC no longer matches).
    std::string entry = "assets/0";
    auto at = std::search(bytes.begin(), bytes.end(), entry.begin(), entry.end());
    // A zip local header has 30 fixed bytes followed by the entry's name, so stepping back 30 from
    // the name finds its start. This counts on the first match being the name in the local header.
    std::size_t header = static_cast<std::size_t>(at - bytes.begin()) - 30;
    // The data follows the name and an extra field, whose length is the little-endian 16-bit
    // number at offset 28. For a header at 0 with no extra field that is 0 + 30 + 8 + 0 = 38.
    std::size_t data = header + 30 + entry.size() + (bytes[header + 28] | (bytes[header + 29] << 8));
    // XOR with a nonzero value is certain to change the byte, and the archive keeps its size and
    // its directory, so it still opens.
    bytes[data + 3] ^= 0x55;
    bundles.push_back(AssetBundle::LoadFromMemory(bytes));
    AssetBundle* b = bundles.back().get();

    const std::pair<const char*, const char*> cases[] = {
        {"script", "damaged entry"},
        {"junk", "not a readable PNG"},
        {"huge", "the sprite's rect lies outside its texture of 2x2"},
        {"orphan", "no texture missing in the bundle"},
    };
    for (auto& [name, why] : cases) {
        Object* got = nullptr;
        EXPECT_NO_THROW(got = b->LoadAsset(name, AssetType::Any())) << name;
        EXPECT_EQ(got, nullptr) << name;
        EXPECT_TRUE(
            Logged(LogType::Error, std::string("Asset ") + name + " of bundle mixed.u3d does not load: "))
            << name;
        EXPECT_TRUE(Logged(LogType::Error, why)) << name;
    }
    // Audio clips come with the audio player: no asset type takes them yet.
    EXPECT_EQ(b->LoadAsset("clip", AssetType::Any()), nullptr);
    // A template that refers to itself loads, the reference null.
    auto* self = b->LoadAsset<Widget>("self");
    ASSERT_NE(self, nullptr);
    EXPECT_FALSE(self->prefab);
    EXPECT_TRUE(Logged(LogType::Error, "Asset self of bundle mixed.u3d refers back to itself"));
}

TEST_F(Templates, SceneAssetsReplaceTheLoadedScenesAndKeepTheKeptOnes) {
    AssetBundleWriter w("town.u3d");
    // A scene has a list of roots, so its paths begin with a root's name, as in "Gate/Door", where
    // a template's paths begin below its single root. Hall refers to Gate before Gate appears in
    // the list, so references cannot depend on the order of the roots.
    w.Add("town", AssetKind::Scene, Bytes(R"({"roots": [
        {"name": "Hall", "components": [{"type": "Test.Widget", "fields": {"label": "hall",
            "target": {"path": "Gate/Door"}, "peer": {"path": "Gate/Door"}}}]},
        {"name": "Gate", "children": [{"name": "Door", "components": [{"type": "Test.Widget",
            "fields": {"label": "door", "target": {"path": "Hall"}}}]}]}]})"));
    w.Add("broken", AssetKind::Scene, Bytes(R"({"roots": [{"name": 5}]})"));
    AssetBundle* b = Open(w);
    // Scenes and assets are listed apart: a scene shows up here and not among the asset names,
    // even one that turns out not to read.
    EXPECT_EQ(b->GetAllScenePaths(), (std::vector<std::string>{"town", "broken"}));
    EXPECT_TRUE(b->GetAllAssetNames().empty());
    // Opening the bundle is enough to make its scenes loadable by name.
    EXPECT_TRUE(SceneManager::HasScene("town"));
    EXPECT_EQ(b->LoadAsset("town", AssetType::Any()), nullptr)
        << "a scene is loaded by name, not as an asset";

    // An ordinary root, which has to be gone after the load, next to one that is kept.
    SceneObject::Create("old");
    SceneObject* keeper = SceneObject::Create("keeper");
    keeper->DontDestroyOnLoad();
    // Nothing is replaced yet; the load happens in the next frame, and until then the operation
    // reports 0.
    auto op = SceneManager::LoadSceneAsync("town");
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(op->progress(), 0.0f);
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::activeSceneName(), "town");
    std::vector<std::string> names;
    for (auto* r : SceneManager::Roots()) names.push_back(r->name());
    // The roots keep the order of the file and carry their plain names, without the "(Clone)" that
    // Instantiate adds.
    EXPECT_EQ(names, (std::vector<std::string>{"Hall", "Gate"}));
    EXPECT_EQ(SceneManager::KeptRoots(), (std::vector<SceneObject*>{keeper}));
    auto* hall = SceneObject::Find("/Hall")->GetComponent<Widget>();
    auto* door = SceneObject::Find("/Gate/Door");
    EXPECT_EQ(hall->target.get(), door) << "references across roots point inside the loaded scene";
    EXPECT_EQ(hall->peer.get(), door->GetComponent<Widget>());
    EXPECT_EQ(door->GetComponent<Widget>()->target.get(), hall->sceneObject());
    // The start handler runs within the same Step that loads the scene.
    EXPECT_NE(std::find(g_events.begin(), g_events.end(), "Hall.hall.start"), g_events.end());

    // Loading it again builds it afresh from the same prototypes.
    SceneManager::LoadScene("town");
    Step();
    // Two and not four: the roots of the first load are replaced even though the scene has the
    // same name.
    EXPECT_EQ(SceneManager::Roots().size(), 2u);
    EXPECT_NE(SceneObject::Find("/Hall")->GetComponent<Widget>(), hall);

    // A scene that does not read leaves the scene as it was.
    SceneManager::LoadScene("broken");
    Step();
    EXPECT_EQ(SceneManager::activeSceneName(), "town");
    EXPECT_EQ(SceneManager::Roots().size(), 2u);
    EXPECT_TRUE(Logged(LogType::Error, "scene broken of bundle town.u3d does not load"));

    // Once its bundle is gone, so is the scene.
    bundles.clear();
    EXPECT_FALSE(SceneManager::HasScene("town"));
}

TEST_F(Templates, AsynchronousRequestsFinishInTheNextFrame) {
    Write(root() / "ui.u3d", UiWriter().Finish());
    Write(root() / "junk.u3d", Bytes("no bundle"));
    // Both requests are made before the Step, so one frame has to finish the good one and the bad
    // one alike.
    auto open = AssetBundle::LoadFromFileAsync((root() / "ui.u3d").string());
    auto bad = AssetBundle::LoadFromFileAsync((root() / "junk.u3d").string());
    EXPECT_FALSE(open->isDone());
    EXPECT_EQ(open->progress(), 0.0f);
    EXPECT_EQ(open->assetBundle(), nullptr);
    Step();
    ASSERT_TRUE(open->isDone());
    ASSERT_NE(open->assetBundle(), nullptr);
    EXPECT_EQ(open->assetBundle()->name(), "ui.u3d");
    // Done means finished, not successful. A caller has to look at assetBundle() or error() to
    // tell the two apart.
    EXPECT_TRUE(bad->isDone());
    EXPECT_EQ(bad->assetBundle(), nullptr);
    EXPECT_NE(bad->error().find("not a readable zip archive"), std::string::npos) << bad->error();
    EXPECT_TRUE(Logged(LogType::Error, "The asset bundle could not be opened"));

    // An owner takes the bundle; the request still reads it while the owner keeps it.
    bundles.push_back(open->TakeAssetBundle());
    AssetBundle* b = bundles.back().get();
    EXPECT_EQ(open->assetBundle(), b);

    auto load = b->LoadAssetAsync("icon", AssetType::Of<Sprite>());
    // These are new operations and need a frame of their own, though the bundle is already open.
    auto all = b->LoadAllAssetsAsync(AssetType::Of<Sprite>());
    EXPECT_EQ(load->asset(), nullptr);
    // A routine waits on the request as on any operation.
    std::vector<std::string> out;
    auto* host = SceneObject::Create("host")->AddComponent<Widget>();
    // The request and the output list are parameters and not captures, because a coroutine keeps
    // its parameters in its own frame but not the captures of the lambda it came from. The
    // shared_ptr also keeps the request alive while the routine waits.
    auto wait = [](std::shared_ptr<AssetBundleRequest> r, std::vector<std::string>* o) -> Routine {
        co_await r;
        o->push_back(r->asset() ? r->asset()->name() + "@" + std::to_string(Time::frameCount()) : "none");
    };
    host->StartRoutine(wait(load, &out));
    Step();
    EXPECT_EQ(load->asset(), b->LoadAsset<Sprite>("icon"));
    EXPECT_EQ(all->allAssets().size(), 2u);
    // The second Step of the test both finishes the request and resumes the routine, hence frame 2
    // and not 3.
    EXPECT_EQ(out, (std::vector<std::string>{"icon@2"}));

    // A bundle unloaded before the request's frame gives nothing.
    auto late = b->LoadAssetAsync("readme", AssetType::Any());
    b->Unload(true);
    Step();
    // A request whose bundle has gone still finishes, so a routine waiting on it is not left
    // hanging.
    EXPECT_TRUE(late->isDone());
    EXPECT_EQ(late->asset(), nullptr);
    // The fixture owns the bundle by now; once it is destroyed the request reads null instead of a
    // dangling pointer.
    bundles.clear();
    EXPECT_EQ(open->assetBundle(), nullptr);
}

TEST_F(Templates, PackagedTemplatesAreResourcesInTheTemplateFormat) {
    // Resources are named by their path below this folder without the extension, so Art/logo.png
    // is "Art/logo". A reference in a packaged template uses the same names in its "asset" key.
    fs::path res = fs::path(package()) / "resources";
    jextest::WriteFile(res / "Prefabs/Canvas.json",
                       R"({"name": "Canvas", "transform": {"type": "Engine.RectTransform"},
        "components": [{"type": "Test.Widget", "fields": {"label": "packaged", "icon": {"asset": "Art/logo"},
                                                          "note": {"asset": "Texts/hello"}}}],
        "children": [{"name": "Title"}]})");
    Write(res / "Art/logo.png", Png(6, 2));
    jextest::WriteFile(res / "Texts/hello.txt", "hi");
    jextest::WriteFile(res / "Prefabs/Broken.json", R"({"name": 1})");

    auto* proto = dynamic_cast<SceneObject*>(Resources::Load("Prefabs/Canvas", AssetType::Of<SceneObject>()));
    ASSERT_NE(proto, nullptr);
    // Packaged templates are decoded once too, and a second load gives the same prototype.
    EXPECT_EQ(Resources::Load("Prefabs/Canvas", AssetType::Of<SceneObject>()), proto);
    EXPECT_TRUE(proto->isPrototype());
    auto* w = proto->GetComponent<Widget>();
    ASSERT_NE(w->icon.get(), nullptr);
    EXPECT_EQ(w->icon->texture()->width(), 6);
    EXPECT_EQ(w->icon->rect(), (Rect{0, 0, 6, 2}));
    EXPECT_EQ(w->note->text(), "hi");
    // The same PNG serves as a sprite and as a texture, and both requests share one Texture2D.
    EXPECT_EQ(Resources::Load("Art/logo", AssetType::Of<Texture2D>()), w->icon->texture());
    EXPECT_EQ(Resources::Load("Prefabs/Canvas", AssetType::Of<Widget>()), w);
    SceneObject* copy = SceneObject::Instantiate(*proto);
    EXPECT_EQ(copy->GetComponent<Widget>()->label, "packaged");
    // The prototype ran no handlers, so the first event comes from the copy. Its peer is not set
    // in the template, which gives the "-".
    EXPECT_EQ(g_events.front(), "Canvas(Clone).packaged.create:-");

    EXPECT_EQ(Resources::Load("Prefabs/Broken", AssetType::Any()), nullptr);
    EXPECT_TRUE(Logged(LogType::Error, "Resource Prefabs/Broken does not load"));
    // The first path would lead back to a file that exists, by way of the parent folder, and the
    // second is absolute; both give null just like a name that is absent.
    for (const char* bad : {"../resources/Prefabs/Canvas", "/etc/passwd", "Prefabs/Absent"})
        EXPECT_EQ(Resources::Load(bad, AssetType::Any()), nullptr) << bad;
}

TEST_F(Templates, AssetsAreNotDestroyedUnlessAskedAndPrototypesKeepTheirTree) {
    AssetBundle* ui = Open(UiWriter());
    Ref<SceneObject> proto(ui->LoadAsset<SceneObject>("Canvas"));
    Ref<Texture2D> atlas(ui->LoadAsset<Texture2D>("atlas"));
    const std::string refused =
        "Destroying Canvas is refused: it is an asset; DestroyImmediate(Canvas, true)";
    // None of the three calls passes true, so each is refused and logs one error, which gives the
    // count of three below. The component shows that the refusal covers the parts of a prototype
    // as well as its root.
    Destroy(proto.get());
    DestroyImmediate(atlas.get());
    DestroyImmediate(proto->GetComponent<Widget>());
    Step();
    EXPECT_TRUE(proto);
    EXPECT_TRUE(atlas);
    EXPECT_TRUE(proto->GetComponent<Widget>());
    EXPECT_EQ(Lines(LogType::Error).size(), 3u);
    EXPECT_TRUE(Logged(LogType::Error, refused));

    // Nothing moves into or out of a prototype.
    SceneObject* live = SceneObject::Create("live");
    // The refused call leaves the parent unchanged, so live stays a root. The two calls after it
    // try the opposite direction, to a live parent and to none.
    live->transform()->SetParent(proto->transform());
    EXPECT_EQ(live->transform()->parent(), nullptr);
    Child(proto.get(), "Panel")->transform()->SetParent(live->transform());
    EXPECT_EQ(Child(proto.get(), "Panel")->transform()->parent(), proto->transform());
    Child(proto.get(), "Panel")->transform()->SetParent(nullptr);
    EXPECT_TRUE(Child(proto.get(), "Panel"));

    // Asked for, they go, and every handle reads null.
    DestroyImmediate(atlas.get(), true);
    EXPECT_FALSE(atlas);
    // The sprite outlives its texture and reads null for it, so code that draws sprites has to
    // expect that.
    EXPECT_FALSE(ui->LoadAsset<Sprite>("icon")->texture());
    DestroyImmediate(proto.get(), true);
    EXPECT_FALSE(proto);
    // The bundle is still open, but a destroyed asset is not decoded a second time.
    EXPECT_EQ(ui->LoadAsset<SceneObject>("Canvas"), nullptr);
}

TEST_F(Templates, ScriptsLoadAssetsWithTypeTables) {
    lua_State* L = lua->state();
    // Runs the engine's registrations straight on the state instead of through LuaServer::Start,
    // so the tables exist at once and no frames pass.
    for (auto& reg : jexlua::EngineBindList()) reg(L);
    Write(root() / "ui.u3d", UiWriter().Finish());
    lua->DoString("bundlePath = '" + (root() / "ui.u3d").string() + "'");
    // The names are globals because each DoString and Eval is a chunk of its own, and locals would
    // be lost between them.
    lua->DoString(R"(
        request = Engine.AssetBundle.LoadFromFileAsync(bundlePath)
    )");
    Step();
    // The error of a successful request is the empty string, so the joined text ends with a comma.
    EXPECT_EQ(Eval("request.isDone, request.assetBundle.name, request.error"), "true,ui.u3d,");
    lua->DoString(R"(
        ui = request.assetBundle
        icon = ui:LoadAsset("icon", Engine.Sprite)
        canvas = ui:LoadAsset("Canvas", Engine.SceneObject)
        copy = Engine.SceneObject.Instantiate(canvas)
    )");
    // A rect's width is a float and prints as 8.0, a texture's width is an integer and prints as
    // 16. The type may be given as a table or as its name, and both lead to the same atlas.
    EXPECT_EQ(
        Eval(
            "icon.rect.width, icon.texture.width, icon.texture == ui:LoadAsset('atlas', 'Engine.Texture2D')"),
        "8.0,16,true");
    EXPECT_EQ(Eval("ui:LoadAsset('readme', Engine.TextAsset).text, ui:LoadAsset('icon', Engine.Texture2D)"),
              "hello,nil");
    EXPECT_EQ(
        Eval("copy.name, copy.activeInHierarchy, canvas.activeInHierarchy, #ui:LoadAllAssets(Engine.Sprite)"),
        "Canvas(Clone),true,false,2");
    // A component type gives the component on the template's root; without a type the template
    // object itself comes back.
    EXPECT_EQ(Eval("ui:LoadAsset('Canvas', Engine.Camera).cullingMask, ui:LoadAsset('Canvas').name"),
              "32,Canvas");
    // Engine.Time is bound like the others but is not an asset type, so the script gets an error
    // it can catch, not a silent nil.
    EXPECT_NE(ErrorOf("ui:LoadAsset('icon', Engine.Time)").find("'Engine.Time' is no asset type"),
              std::string::npos);
    // The refusal reaches the script's author through the log, as it does for C++ callers.
    EXPECT_NE(ErrorOf("Engine.Object.Destroy(canvas)"), "error outside pcall");
    EXPECT_TRUE(Logged(LogType::Error, "Destroying Canvas is refused: it is an asset"));
    lua->DoString("load = ui:LoadAssetAsync('readme', Engine.TextAsset)");
    jexlua::WaitFromLua(lua->Global("load"), "Test.Run", "ins");  // an operation scripts wait on
    Step();
    EXPECT_EQ(Eval("load.isDone, load.progress, load.asset.text"), "true,1.0,hello");
    // The assets read as null from the script afterwards, while the live copy and the bundle's own
    // handle can still be used.
    lua->DoString("ui:Unload(true)");
    EXPECT_EQ(Eval("IsNull(icon), IsNull(canvas), IsNull(copy), ui.isLoaded"), "true,true,false,false");
    // Packaged resources.
    jextest::WriteFile(fs::path(package()) / "resources/Texts/hello.txt", "packaged");
    // An absent resource gives nil and raises no error.
    EXPECT_EQ(Eval("Engine.Resources.Load('Texts/hello', Engine.TextAsset).text, "
                   "Engine.Resources.Load('Texts/none')"),
              "packaged,nil");
}
