// The root canvas and its layers: made from the sample's packaged canvas, from templates that hold
// some of the layers already, and bare when the template is missing; the modal count and the mask's
// fades stepped frame by frame on the scaled clock; placing objects on the layers; scripts.
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Time.h"
#include "platform/engine/UIDraw.h"
#include "platform/lua/EngineBindings.h"
#include "tests/platform/LuaTestFixture.h"
#include "ui/UIBindings.h"

using engine::RectTransform;
using engine::SceneObject;
using engine::Transform;
using jex::UIManager;

namespace {

// Takes direct children only, in sibling order, so comparing the result with a list checks
// presence and stacking together. Null is not handled: t is dereferenced at once.
std::vector<std::string> ChildNames(const Transform* t) {
    std::vector<std::string> out;
    for (auto* c : t->children()) out.push_back(c->sceneObject()->name());
    return out;
}

// Gives each test a 1280 x 720 screen, the source of the sizes expected below, and ways to put a
// canvas template where the manager looks for it. A test places its template before its first call
// to UIManager::Instance(), because that call builds the canvas.
class UIManagerTest : public jextest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetSize(1280, 720);
    }
    std::filesystem::path resources() const { return root() / "package/resources"; }
    // copy_file makes no parent folders, so Prefabs has to exist first. It also throws when the
    // destination is already there, so this can run once per package folder.
    void UseSampleCanvas() {
        std::filesystem::create_directories(resources() / "Prefabs");
        std::filesystem::copy_file(
            std::filesystem::path(JEX_SAMPLE_DIR) / "package/resources/Prefabs/Canvas.json",
            resources() / "Prefabs/Canvas.json");
    }
    void UseCanvas(const std::string& json) { jextest::WriteFile(resources() / "Prefabs/Canvas.json", json); }
};

TEST_F(UIManagerTest, TheSampleCanvasGetsEveryLayerInItsPlace) {
    UseSampleCanvas();
    int inits = 0;
    // Set before the first Instance(), since the hook runs while the manager is being made. The
    // second Instance() below hands back the same manager and leaves the count at 1.
    UIManager::onInit = [&] { ++inits; };
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(UIManager::Instance(), ui);
    EXPECT_EQ(inits, 1);
    SceneObject* canvas = ui->sceneObject();
    EXPECT_EQ(canvas->name(), "Canvas");
    ASSERT_NE(ui->canvas(), nullptr);
    ASSERT_NE(ui->uiCamera(), nullptr);
    EXPECT_EQ(ui->canvas()->renderMode, engine::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(ui->canvas()->worldCamera.get(), ui->uiCamera());
    // 1 << 5 is 32, the mask with layer 5 alone. The camera therefore shows nothing on another
    // layer, which is why each canvas layer is checked for layer 5 further down.
    EXPECT_EQ(ui->uiCamera()->cullingMask, 1 << 5);
    // The order is part of the contract: a later sibling lies in front of an earlier one, so Alert
    // covers Tooltip, which covers Waiting, down to Content at the back.
    EXPECT_EQ(
        ChildNames(canvas->transform()),
        (std::vector<std::string>{"UICamera", "Content", "Dialog", "Guide", "Waiting", "Tooltip", "Alert"}));
    // HUD4Battle comes before HUD and so lies behind it, while HUD4Building is nested inside HUD
    // and goes wherever HUD goes.
    EXPECT_EQ(ChildNames(ui->ContentRoot()), (std::vector<std::string>{"HUD4Battle", "HUD"}));
    EXPECT_EQ(ChildNames(ui->HUDRoot()), (std::vector<std::string>{"HUD4Building"}));
    EXPECT_EQ(ChildNames(ui->DialogRoot()), (std::vector<std::string>{"Modal"}));
    for (RectTransform* layer :
         {ui->ContentRoot(), ui->HUDRoot(), ui->HUD4BattleRoot(), ui->HUD4BuildingRoot(), ui->DialogRoot(),
          ui->GuideRoot(), ui->WaitingRoot(), ui->AlertRoot(), ui->TooltipRoot()}) {
        EXPECT_EQ(layer->sceneObject()->layer, 5) << layer->sceneObject()->name();
        EXPECT_EQ(layer->rect().width, 1280) << layer->sceneObject()->name() << " covers the canvas";
    }
    EXPECT_EQ(ui->size(), (engine::Vector2{1280, 720}));
    EXPECT_FALSE(ui->modal()->activeSelf());
    EXPECT_EQ(ui->defaultColor, (engine::Color{0, 0, 0, 0.5f}));

    // The mask, shown, covers the screen through the canvas's camera, under the dialogs.
    ui->ShowModal(false);
    // The draw items belong to a frame, so one has to run before they are read. ShowModal(false)
    // skips the fade, so the mask is at full colour by then.
    Step();
    // Exactly one item means that the mask is the one thing drawn. This is an ASSERT because the
    // next line indexes the list.
    ASSERT_EQ(engine::UIDraw::Items().size(), 1u);
    auto& mesh = engine::UIDraw::Items()[0].mesh;
    // Checks position, size and camera set-up in one go: the corner at index 1, sent through the
    // UI camera, has to land on the screen's upper right at (1280, 720).
    engine::Vector3 ur = ui->uiCamera()->WorldToScreenPoint(mesh.vertices[1].position);
    EXPECT_NEAR(ur.x, 1280, 0.01);
    EXPECT_NEAR(ur.y, 720, 0.01);

    // The next scene has its own manager, and the hook runs again.
    engine::Ref<UIManager> first(ui);
    // The old manager is gone after the next frame, so the raw pointer ui must not be used from
    // here on. The Ref taken above turns false when its object is destroyed, which makes it the
    // right way to look.
    engine::SceneManager::LoadScene("empty");
    Step();
    EXPECT_FALSE(first);
    ASSERT_NE(UIManager::Instance(), nullptr);
    EXPECT_EQ(inits, 2);
}

// A template object with a rectangle (or a plain transform) and children.
nlohmann::json Node(const std::string& name, std::vector<nlohmann::json> children = {}, bool rect = true) {
    // The doubled braces matter to nlohmann::json: {{"type", x}} becomes an object with one key,
    // whereas {"type", x} in the same place would become a two-element array.
    nlohmann::json n = {{"name", name},
                        {"transform", {{"type", rect ? "Engine.RectTransform" : "Engine.Transform"}}}};
    if (!children.empty()) n["children"] = children;
    return n;
}

// Each case names the template and the child lists expected once the manager has filled it in.
// None of the templates has a canvas component or a camera, so no UICamera shows up in the
// expected children.
TEST_F(UIManagerTest, LayersThatTheTemplateHoldsAreKeptAndTheMissingOnesMade) {
    struct Case {
        const char* name;
        nlohmann::json canvas;
        std::vector<std::string> children, content, hud;
    };
    // Existing top layers stay where they are, as Guide does in the first case, and missing ones
    // are appended in the standard order. Inside Content and HUD the known layers move to the
    // front: HUD, Y, HUD4Battle becomes HUD4Battle, HUD, Y, and X, HUD4Building becomes
    // HUD4Building, X. In the last case the plain Dialog is left alone, so two children bear that
    // name.
    const Case cases[] = {
        {"every layer there, Guide elsewhere",
         Node("Root", {Node("Guide"),
                       Node("Content",
                            {Node("HUD", {Node("X"), Node("HUD4Building")}), Node("Y"), Node("HUD4Battle")}),
                       Node("Dialog", {Node("Modal")}), Node("Waiting"), Node("Tooltip"), Node("Alert")}),
         {"Guide", "Content", "Dialog", "Waiting", "Tooltip", "Alert"},
         {"HUD4Battle", "HUD", "Y"},
         {"HUD4Building", "X"}},
        {"Content without HUD",
         Node("Root", {Node("Content", {Node("Z")})}),
         {"Content", "Dialog", "Guide", "Waiting", "Tooltip", "Alert"},
         {"HUD4Battle", "HUD", "Z"},
         {"HUD4Building"}},
        {"a layer that is no rectangle is made anew",
         Node("Root", {Node("Dialog", {}, false), Node("W")}),
         {"Dialog", "W", "Content", "Dialog", "Guide", "Waiting", "Tooltip", "Alert"},
         {"HUD4Battle", "HUD"},
         {"HUD4Building"}},
    };
    for (const Case& c : cases) {
        engine::ResetStatics();  // the packaged template is read once per run
        // The order counts: the folders are set again after the reset, then the template is
        // written, and only then does Instance() go looking for it.
        engine::Application::SetFolders(persistent(), package());
        UseCanvas(c.canvas.dump());
        UIManager* ui = UIManager::Instance();
        EXPECT_EQ(ChildNames(ui->transform()), c.children) << c.name;
        EXPECT_EQ(ChildNames(ui->ContentRoot()), c.content) << c.name;
        EXPECT_EQ(ChildNames(ui->HUDRoot()), c.hud) << c.name;
        // Also shows which Dialog the manager took in the last case: the rectangle it made, with
        // the mask as first child, and not the plain object of the same name.
        EXPECT_EQ(ui->DialogRoot()->GetChild(0)->sceneObject(), ui->modal()) << c.name;
        EXPECT_EQ(ui->canvas(), nullptr) << c.name << ": no canvas component, none";
        EXPECT_EQ(ui->uiCamera(), nullptr) << c.name;
    }
}

TEST_F(UIManagerTest, AMissingOrUnreadableCanvasTemplateGivesABareCanvas) {
    // {"name": 3} parses as JSON but has a number where the name should be, so it fails as a
    // template rather than as text. Both passes expect the same message and the same bare canvas.
    for (const char* content : {"", "{\"name\": 3}"}) {
        if (*content) UseCanvas(content);
        UIManager* ui = UIManager::Instance();
        ASSERT_NE(ui, nullptr);
        EXPECT_EQ(ui->sceneObject()->name(), "Canvas");
        EXPECT_TRUE(Logged(engine::LogType::Error,
                           "UIManager: the canvas template Prefabs/Canvas is missing or "
                           "does not load; a bare Canvas stands in"));
        // The bare canvas has no canvas component, yet it does get its layers and the mask, so
        // code that places dialogs goes on working.
        EXPECT_EQ(ui->canvas(), nullptr);
        EXPECT_NE(ui->DialogRoot(), nullptr);
        EXPECT_FALSE(ui->modal()->activeSelf());
        engine::Ref<UIManager> gone(ui);
        engine::DestroyImmediate(ui->sceneObject());
        EXPECT_FALSE(gone);
        // Instance() makes a new manager once the old one is destroyed. That one is destroyed as
        // well, so the next pass starts with none and reads its own template.
        engine::DestroyImmediate(UIManager::Instance()->sceneObject());
    }
}

// The modal count and the mask's alpha, frame by frame.
TEST_F(UIManagerTest, TheModalMaskFadesOnTheScaledClock) {
    // One action and the state expected right after it. A plain name passes true for the animation
    // argument and a name with "!" passes false, so "show!" is ShowModal(false).
    struct Op {
        const char* what;  // "show", "show!", "hide", "hide!", "force!", "force", "step", "scale0", "scale1"
        int modalNum;
        bool active;
        float alpha;
    };
    const float a = 0.8f;  // the template's mask colour is (0.2, 0.2, 0.2, 0.8)
    // A fade lasts 0.3 s and follows a quarter sine wave. Steps of 0.1 s reach 30, 60 and 90
    // degrees, so a fade-in shows alpha 0.8 * 0.5 = 0.4, then 0.8 * 0.866 = 0.693, then 0.8.
    const float s30 = 0.5f, s60 = std::sin(3.14159265f / 3);
    struct Case {
        const char* name;
        std::vector<Op> ops;
    };
    // A fade-out goes through 0.8 * (1 - 0.5) = 0.4 and 0.8 * (1 - 0.866) = 0.107, then switches
    // the mask off and puts its alpha back to 0.8, not 0. The count does not drop below 0, and a
    // close that leaves it above 0 does not disturb the mask. In the surplus close the alpha stays
    // at 0.4 for two entries: the restarted fade computes from the full 0.8, where starting from
    // the current 0.4 would give 0.2.
    const Case cases[] = {
        {"fade in and out",
         {{"show", 1, true, 0},
          {"step", 1, true, a * s30},
          {"step", 1, true, a * s60},
          {"step", 1, true, a},
          {"hide", 0, true, a},
          {"step", 0, true, a * (1 - s30)},
          {"step", 0, true, a * (1 - s60)},
          {"step", 0, false, a}}},
        {"two requests, two closes",
         {{"show", 1, true, 0},
          {"show", 2, true, 0},
          {"hide", 1, true, 0},
          {"step", 1, true, a * s30},
          {"step", 1, true, a * s60},
          {"step", 1, true, a},
          {"hide", 0, true, a},
          {"step", 0, true, a * (1 - s30)},
          {"step", 0, true, a * (1 - s60)},
          {"step", 0, false, a}}},
        // The mask stays inactive; the fade-out runs all the same and ends with it inactive.
        {"a close with none open",
         {{"hide!", 0, false, a},
          {"hide", 0, false, a},
          {"step", 0, false, a * (1 - s30)},
          {"step", 0, false, a * (1 - s60)},
          {"step", 0, false, a}}},
        {"shown at once while fading out",
         {{"show!", 1, true, a},
          {"hide", 0, true, a},
          {"step", 0, true, a * (1 - s30)},
          {"show!", 1, true, a},
          {"step", 1, true, a},
          {"step", 1, true, a},
          {"step", 1, true, a},
          {"step", 1, true, a}}},
        {"a surplus close restarts the fade-out from full colour",
         {{"show!", 1, true, a},
          {"hide", 0, true, a},
          {"step", 0, true, a * (1 - s30)},
          {"hide", 0, true, a * (1 - s30)},
          {"step", 0, true, a * (1 - s30)},
          {"step", 0, true, a * (1 - s60)},
          {"step", 0, false, a}}},
        {"forced with five open",
         {{"show!", 1, true, a},
          {"show", 2, true, a},
          {"show", 3, true, a},
          {"show", 4, true, a},
          {"show", 5, true, a},
          {"force!", 0, false, a}}},
        {"no progress at time scale 0",
         {{"scale0", 0, false, a},
          {"show", 1, true, 0},
          {"step", 1, true, 0},
          {"step", 1, true, 0},
          {"scale1", 1, true, a * s30},
          {"step", 1, true, a * s60}}},
    };
    // The template brings its own mask image, so the colours under test come from here. Its red,
    // green and blue are not 0, so a fade that touched more than alpha would be noticed.
    UseCanvas(R"({"name": "C", "transform": {"type": "Engine.RectTransform"}, "children": [{"name": "Dialog",
        "transform": {"type": "Engine.RectTransform"}, "children": [{"name": "Modal", "transform": {"type":
        "Engine.RectTransform"}, "components": [{"type": "Engine.Image", "fields": {"color": [0.2, 0.2, 0.2, 0.8]}}]}]}]})");
    for (const Case& c : cases) {
        UIManager* ui = UIManager::Instance();
        Step();  // started
        int i = 0;
        for (const Op& op : c.ops) {
            std::string w = op.what;
            if (w == "show" || w == "show!") ui->ShowModal(w == "show");
            if (w == "hide" || w == "hide!") ui->HideModal(w == "hide");
            if (w == "force" || w == "force!") ui->ForceHideModal(w == "force");
            if (w == "scale0" || w == "scale1") engine::Time::SetTimeScale(w == "scale0" ? 0 : 1);
            // The scale operations run a frame too, so their expected values already include one
            // step under the new scale: "scale1" ends at the 30 degree point.
            if (w == "step" || w.starts_with("scale")) Step(1, 0.1);
            std::string at = std::string(c.name) + ", op " + std::to_string(i++) + " " + w;
            EXPECT_EQ(ui->modalNum, op.modalNum) << at;
            EXPECT_EQ(ui->modal()->activeSelf(), op.active) << at;
            engine::Color col = ui->modalImage()->color();
            EXPECT_NEAR(col.a, op.alpha, 1e-5) << at;
            EXPECT_EQ((engine::Color{col.r, col.g, col.b, 1}), (engine::Color{0.2f, 0.2f, 0.2f, 1})) << at;
            // The two fades exclude each other: starting one has to cancel the other, or both
            // would write the mask's alpha in the same frame.
            EXPECT_FALSE(ui->isModalShowAnim && ui->isModalHideAnim) << at;
        }
        // The time scale is global and outlives the manager, so it is set back before the next
        // case. Destroying the canvas then gives that case a new manager with a count of 0 and an
        // unfaded mask.
        engine::Time::SetTimeScale(1);
        engine::DestroyImmediate(ui->sceneObject());
    }
}

// Covers the overloads for objects and for transforms. Placing resets local position and scale but
// keeps the world rotation.
TEST_F(UIManagerTest, PlacedObjectsBecomeTheLastChildOfTheirLayerAtTheOrigin) {
    UseSampleCanvas();
    UIManager* ui = UIManager::Instance();
    struct Case {
        const char* name;
        std::function<void(SceneObject*)> add;
        RectTransform* layer;
    };
    const Case cases[] = {
        {"dialog object", [&](SceneObject* o) { ui->AddDialog(o); }, ui->DialogRoot()},
        {"dialog rectangle",
         [&](SceneObject* o) { ui->AddDialog(static_cast<RectTransform*>(o->transform())); },
         ui->DialogRoot()},
        {"waiting object", [&](SceneObject* o) { ui->AddWaiting(o); }, ui->WaitingRoot()},
        {"waiting rectangle",
         [&](SceneObject* o) { ui->AddWaiting(static_cast<RectTransform*>(o->transform())); },
         ui->WaitingRoot()},
        {"alert object", [&](SceneObject* o) { ui->AddAlert(o); }, ui->AlertRoot()},
        {"alert transform", [&](SceneObject* o) { ui->AddAlert(o->transform()); }, ui->AlertRoot()},
    };
    engine::Quaternion turned = engine::Quaternion::Euler(0, 0, 30);
    for (const Case& c : cases) {
        // Created with a RectTransform, which the static_casts in the table rely on. It has no
        // parent yet, so the local rotation set below is its world rotation as well.
        SceneObject* o = SceneObject::Create(c.name, nullptr, RectTransform::StaticType());
        o->transform()->localPosition = {5, 6, 7};
        o->transform()->localScale = {3, 3, 3};
        o->transform()->localRotation = turned;
        // Puts another child into the layer first, so the placed object has to go behind an
        // existing sibling to be the last.
        SceneObject::Create("after", c.layer);
        c.add(o);
        EXPECT_EQ(o->transform()->parent(), c.layer) << c.name;
        EXPECT_EQ(o->transform()->GetSiblingIndex(), c.layer->childCount() - 1) << c.name;
        EXPECT_EQ(o->transform()->localPosition, (engine::Vector3{0, 0, 0})) << c.name;
        EXPECT_EQ(o->transform()->localScale, engine::Vector3::one()) << c.name;
        // A turn of 30 degrees about z is a quaternion with z = sin 15 = 0.259 and w = cos 15 =
        // 0.966, with x and y at 0, so two components are enough to compare.
        engine::Quaternion r = o->transform()->rotation();
        EXPECT_NEAR(r.z, turned.z, 1e-5) << c.name << " keeps its world orientation";
        EXPECT_NEAR(r.w, turned.w, 1e-5) << c.name;
    }
    // Null objects are ignored.
    ui->AddDialog(static_cast<SceneObject*>(nullptr));
    // The casts choose the overload, since a bare nullptr would fit both and not compile.
    ui->AddDialog(static_cast<RectTransform*>(nullptr));
    ui->AddWaiting(static_cast<SceneObject*>(nullptr));
    ui->AddWaiting(static_cast<RectTransform*>(nullptr));
    ui->AddAlert(static_cast<SceneObject*>(nullptr));
    ui->AddAlert(static_cast<Transform*>(nullptr));
    // Two alert cases, each leaving an "after" object and the placed one, make 4. The null calls
    // added nothing.
    EXPECT_EQ(ui->AlertRoot()->childCount(), 4);
}

class UIManagerLua : public jextest::LuaTest {
  protected:
    void SetUp() override {
        LuaTest::SetUp();
        engine::Screen::SetSize(1280, 720);
        // The bindings are registered before a script runs: engine types, then the engine's UI
        // types, then the game's own UI, which supplies the UIManager table.
        for (auto r : jexlua::EngineBindList()) r(lua->state());
        for (auto r : jexlua::EngineUIBindList()) r(lua->state());
        for (auto r : jex::UIBindList()) r(lua->state());
        std::filesystem::create_directories(root() / "package/resources/Prefabs");
        std::filesystem::copy_file(
            std::filesystem::path(JEX_SAMPLE_DIR) / "package/resources/Prefabs/Canvas.json",
            root() / "package/resources/Prefabs/Canvas.json");
    }
};

TEST_F(UIManagerLua, ScriptsReachTheLayersTheMaskAndTheHook) {
    // The hook is assigned before the script first touches UIManager.Instance, as in C++. The
    // child count of 2 expected next is the mask plus the box.
    lua->DoString(R"(
        inits = 0
        UIManager.onInit = function() inits = inits + 1 end
        local ui = UIManager.Instance
        local box = Engine.SceneObject("box")
        ui:AddDialog(box)
        ui:ShowModal(true)
    )");
    EXPECT_EQ(Eval("inits, UIManager.Instance.size.x, UIManager.Instance.size.y, "
                   "UIManager.Instance.DialogRoot.childCount"),
              "1,1280.0,720.0,2");
    // Four frames of 0.1 s outlast the 0.3 s fade, so the mask has settled at the sample's full
    // alpha of 0.5.
    Step(4, 0.1);
    EXPECT_EQ(
        Eval("UIManager.Instance.DialogRoot:Find('Modal').sceneObject.activeSelf, "
             "UIManager.Instance.DialogRoot:Find('Modal').sceneObject:GetComponent(Engine.Image).color.a"),
        "true,0.5");
    EXPECT_EQ(Eval("UIManager.Instance.uiCamera.orthographic, UIManager.Instance.canvas.renderMode == "
                   "Engine.RenderMode.ScreenSpaceCamera"),
              "true,true");
    // A failing hook is the script's own error; the manager stands, every layer in place.
    lua->DoString(R"(
        Engine.Object.DestroyImmediate(UIManager.Instance.sceneObject)
        UIManager.onInit = function() error("the hook failed") end
    )");
    // The script destroyed the manager, so this access makes a new one and runs the failing hook.
    // The error is logged and does not reach the caller. modalNum reads as nil because scripts
    // have no such member.
    EXPECT_EQ(Eval("UIManager.Instance.AlertRoot.sceneObject.name, UIManager.Instance.modalNum"),
              "Alert,nil");
    EXPECT_TRUE(Logged(engine::LogType::Error, "the hook failed"));
}

// Follows a touch from the input through the event system to a Lua callback on a prefab placed as
// a dialog.
TEST_F(UIManagerLua, APressOnTheCanvasReachesAScriptsButton) {
    jextest::WriteFile(root() / "package/resources/Prefabs/Box.json", R"({"name": "Box", "layer": 5,
        "transform": {"type": "Engine.RectTransform", "fields": {"sizeDelta": [400, 200]}},
        "components": [{"type": "Engine.Image"}],
        "children": [{"name": "ButtonClose", "layer": 5, "transform": {"type": "Engine.RectTransform",
                      "fields": {"sizeDelta": [100, 50]}},
                      "components": [{"type": "Engine.Image"}, {"type": "Engine.Button"}]}]})");
    lua->DoString(R"(
        local Box = {}
        Box.__index = Box
        function Box.open()
            local self = setmetatable({closed = 0}, Box)
            self.go = Engine.SceneObject.Instantiate(Engine.Resources.Load("Prefabs/Box", Engine.SceneObject))
            UIManager.Instance:AddDialog(self.go)
            local close = self.go.transform:Find("ButtonClose").sceneObject:GetComponent(Engine.Button)
            close:add_onClick(function() self:close() end)
            return self
        end
        function Box:close() self.closed = self.closed + 1 end
        box = Box.open()
    )");
    // Gives the new dialog a frame before it is touched.
    Step();
    // AddDialog centres the box, so the 100 x 50 button spans x 590 to 690 and y 335 to 385. The
    // second tap, at x = 740, misses it but is still on the 400 wide box, which ends at 840, so
    // the count has to stay at 1.
    engine::Input::SimulateTap(0, {640, 360});  // the middle of the screen, on the close button
    Step(3);
    engine::Input::SimulateTap(0, {640 + 100, 360});  // on the box beside the button
    Step(3);
    EXPECT_EQ(Eval("box.closed"), "1");
}

}  // namespace
