// GameUtil's UI helpers on real widgets and the sample's root canvas: grey and button looks through
// the image's UIButton, the conversions of points between a world camera, the screen and the
// canvas, their (0, 0, 0) answers when a part is missing, and what scripts reach of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/FoundationBindings.h"
#include "foundation/GameUtil.h"
#include "platform/engine/Application.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Image.h"
#include "platform/engine/Material.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture2D.h"
#include "platform/lua/EngineBindings.h"
#include "tests/platform/LuaTestFixture.h"
#include "tests/startup/BundleFixture.h"
#include "tests/support/VectorExpect.h"
#include "ui/UIBindings.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"

using engine::SceneObject;
using engine::Vector3;
using jex::GameUtil;
using jex::UIButton;
using jex::UIEffectType;

namespace {

using jextest::ExpectVec;

void UseSampleCanvas(const std::filesystem::path& package) {
    const auto canvas = package / "resources/Prefabs/Canvas.json";
    std::filesystem::create_directories(canvas.parent_path());
    std::filesystem::copy_file(
        std::filesystem::path(JEX_SAMPLE_DIR) / "package/resources/Prefabs/Canvas.json", canvas);
}

// An orthographic camera at the origin looking along +z, 10 units high: on the 1280 x 720 screen
// a world unit is 72 pixels and the world origin is at the screen's centre.
engine::Camera* WorldCamera(const char* name, bool main) {
    SceneObject* o = SceneObject::Create(name);
    if (main) o->tag = engine::Camera::kMainCameraTag;
    auto* cam = o->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 5;
    return cam;
}

class UIHelpersTest : public jextest::BundleTest {
  protected:
    void SetUp() override {
        jextest::BundleTest::SetUp();
        engine::Screen::SetSize(1280, 720);
        BundleOf("shader.u3d", {{"UIButton", engine::AssetKind::Shader, ""}});
        UseManifest({{"shader.u3d"}});
    }
    static int Buttons(const SceneObject* o) {
        int n = 0;
        for (auto& c : o->components()) n += dynamic_cast<UIButton*>(c.get()) != nullptr;
        return n;
    }
    static int Look(const engine::Image* img) { return img->material()->GetInt(UIButton::kTypeProperty); }
};

TEST_F(UIHelpersTest, GreyAndButtonLooksGoThroughTheImagesButton) {
    SceneObject* o = SceneObject::Create("Btn", nullptr, engine::RectTransform::StaticType());
    auto* image = o->AddComponent<engine::Image>();

    GameUtil::SetGray(o, true);
    ASSERT_EQ(Buttons(o), 1) << "added when missing";
    EXPECT_EQ(Look(image), 3);
    EXPECT_EQ(image->material()->shader()->name(), "UIButton");
    // Grey stays grey whatever look is asked for, until it is turned off; the button is reused.
    GameUtil::SetUIEffect(image, UIEffectType::Light);
    EXPECT_EQ(Look(image), 3);
    GameUtil::SetGray(image, false);
    EXPECT_EQ(Look(image), 0);
    GameUtil::SetUIEffect(image, UIEffectType::Dark);
    EXPECT_EQ(Look(image), 2);
    EXPECT_EQ(Buttons(o), 1);
    EXPECT_FALSE(o->GetComponent<UIButton>()->mGray);

    // The image forms add the button as well.
    SceneObject* o2 = SceneObject::Create("Btn2", nullptr, engine::RectTransform::StaticType());
    auto* image2 = o2->AddComponent<engine::Image>();
    GameUtil::SetUIEffect(image2, UIEffectType::Light);
    ASSERT_EQ(Buttons(o2), 1);
    EXPECT_EQ(Look(image2), 1);

    // An object without an image is left as it is, and null is nothing.
    SceneObject* bare = SceneObject::Create("Bare");
    const std::size_t before = bare->components().size();
    GameUtil::SetGray(bare, true);
    EXPECT_EQ(Buttons(bare), 0);
    EXPECT_EQ(bare->components().size(), before);
    GameUtil::SetGray(static_cast<SceneObject*>(nullptr), true);
    GameUtil::SetGray(static_cast<engine::Image*>(nullptr), true);
    GameUtil::SetUIEffect(nullptr, UIEffectType::Gray);
}

class UIPointsTest : public jextest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetSize(1280, 720);
    }
};

TEST_F(UIPointsTest, PointsMeetOnTheSampleCanvas) {
    UseSampleCanvas(package());
    WorldCamera("Main", true);
    // The sample's UI camera is orthographic, 7.2 units high at z -100: 100 pixels a unit.
    const struct {
        Vector3 world;
        Vector3 screen, ui;
    } cases[] = {
        {{0, 0, 10}, {640, 360, 10}, {0, 0, 0}},
        {{1, 2, 10}, {712, 504, 10}, {0.72f, 1.44f, 0}},
        {{-4, -1.5f, 3}, {352, 252, 3}, {-2.88f, -1.08f, 0}},
        {{2, 0, 0}, {784, 360, 0}, {1.44f, 0, 0}},  // on the camera's plane
    };
    for (const auto& c : cases) {
        const std::string at = std::to_string(c.world.x) + "," + std::to_string(c.world.y);
        ExpectVec(GameUtil::WorldToScreenPoint(c.world), c.screen, "screen " + at);
        const Vector3 ui = GameUtil::WorldToUIPoint(c.world);
        ExpectVec(ui, c.ui, "ui " + at);
        EXPECT_EQ(ui.z, 0) << at;
    }
    // The canvas is 1280 x 720 around its centre; the depth of the screen point plays no part.
    const struct {
        Vector3 screen;
        Vector3 local;
    } screens[] = {
        {{640, 360, 0}, {0, 0, 0}},
        {{740, 410, 5}, {100, 50, 0}},
        {{0, 0, -3}, {-640, -360, 0}},
        {{1280, 720, 0}, {640, 360, 0}},
    };
    for (const auto& c : screens)
        ExpectVec(GameUtil::ScreenToUIPoint(c.screen), c.local,
                  "canvas " + std::to_string(c.screen.x) + "," + std::to_string(c.screen.y));
}

TEST_F(UIPointsTest, AGivenCameraStandsInForTheMainOne) {
    UseSampleCanvas(package());
    engine::Camera* main = WorldCamera("Main", true);
    // A second camera 2 units to the right: the world origin is 144 pixels left of the centre.
    engine::Camera* side = WorldCamera("Side", false);
    side->transform()->setPosition({2, 0, 0});
    ExpectVec(GameUtil::WorldToScreenPoint({0, 0, 4}, side), {496, 360, 4}, "side");
    ExpectVec(GameUtil::WorldToUIPoint({0, 0, 4}, side), {-1.44f, 0, 0}, "side ui");
    ExpectVec(GameUtil::WorldToScreenPoint({0, 0, 4}, main), {640, 360, 4}, "main");
    // The canvas point is seen through the canvas's own camera, whichever camera is given.
    ExpectVec(GameUtil::ScreenToUIPoint({740, 360, 0}, side), {100, 0, 0}, "canvas");
}

TEST_F(UIPointsTest, AMissingPartGivesZero) {
    UseSampleCanvas(package());
    // No main camera and none given: zero, and the canvas is not asked for.
    EXPECT_EQ(GameUtil::WorldToScreenPoint({1, 2, 10}), Vector3{});
    EXPECT_EQ(GameUtil::WorldToUIPoint({1, 2, 10}), Vector3{});
    EXPECT_EQ(GameUtil::ScreenToUIPoint({700, 400, 0}), Vector3{});
    EXPECT_EQ(SceneObject::FindObjectOfType<jex::UIManager>(), nullptr);

    // A camera that is not live is no main camera.
    engine::Camera* off = WorldCamera("Off", true);
    off->setEnabled(false);
    EXPECT_EQ(GameUtil::WorldToScreenPoint({1, 2, 10}), Vector3{});

    // With a camera, asking for the canvas makes it.
    engine::Camera* cam = WorldCamera("Main", true);
    EXPECT_NE(GameUtil::WorldToScreenPoint({1, 2, 10}), Vector3{});
    ASSERT_NE(SceneObject::FindObjectOfType<jex::UIManager>(), nullptr);

    // The UI camera gone: the two world conversions give zero; the canvas point still stands.
    jex::UIManager* ui = jex::UIManager::Instance();
    engine::DestroyImmediate(ui->uiCamera()->sceneObject());
    EXPECT_EQ(GameUtil::WorldToScreenPoint({1, 2, 10}, cam), Vector3{});
    EXPECT_EQ(GameUtil::WorldToUIPoint({1, 2, 10}, cam), Vector3{});
}

TEST_F(UIPointsTest, ABareCanvasHasNoUICameraAndNoCanvasToMapInto) {
    // No canvas template: the manager stands on a bare "Canvas" object.
    engine::Camera* cam = WorldCamera("Main", true);
    EXPECT_EQ(GameUtil::WorldToScreenPoint({1, 2, 10}, cam), Vector3{});
    EXPECT_EQ(GameUtil::WorldToUIPoint({1, 2, 10}, cam), Vector3{});
    EXPECT_EQ(GameUtil::ScreenToUIPoint({700, 400, 0}, cam), Vector3{});
}

class UIHelpersLua : public jextest::BundleTestOf<jextest::LuaTest> {
  protected:
    void SetUp() override {
        BundleTestOf::SetUp();
        engine::Screen::SetSize(1280, 720);
        for (auto r : jexlua::EngineBindList()) r(lua->state());
        for (auto r : jexlua::EngineUIBindList()) r(lua->state());
        for (auto r : jex::FoundationBindList()) r(lua->state());
        for (auto r : jex::UIBindList()) r(lua->state());
        UseSampleCanvas(package());
        BundleOf("shader.u3d", {{"UIButton", engine::AssetKind::Shader, ""}});
        UseManifest({{"shader.u3d"}});
    }
};

TEST_F(UIHelpersLua, ScriptsReachTheHelpers) {
    WorldCamera("Main", true);
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 4 * 2; ++i) rgba.insert(rgba.end(), {static_cast<std::uint8_t>(i * 10), 0, 0, 255});
    auto* tex = engine::AdoptAsset(std::make_unique<engine::Texture2D>(4, 2, std::move(rgba)));
    auto* sprite = engine::AdoptAsset(
        std::make_unique<engine::Sprite>(tex, engine::Rect{1, 0, 2, 2}, engine::Vector2{}));
    sprite->setName("gem");
    lua->SetGlobal("gem", sprite);
    // A screen script as games write them: a class-style table whose helper sets the looks.
    lua->DoString(R"(
        local Panel = {}
        Panel.__index = Panel
        function Panel.new(name)
            local self = setmetatable({}, Panel)
            self.go = Engine.SceneObject(name)
            self.image = self.go:AddComponent(Engine.Image)
            self.bare = Engine.SceneObject(name .. "Bare")
            return self
        end
        function Panel:Disable()
            GameUtil.SetGray(self.go, true)
            GameUtil.SetGray(self.bare, true)
        end
        function Panel:Glow()
            GameUtil.SetGray(self.image, false)
            GameUtil.SetUIEffect(self.image, UIEffectType.Light)
        end
        panel = Panel.new("Buy")
        panel:Disable()
    )");
    SceneObject* buy = SceneObject::Find("Buy");
    ASSERT_NE(buy, nullptr);
    auto* image = buy->GetComponent<engine::Image>();
    EXPECT_EQ(image->material()->GetInt("_type"), 3);
    EXPECT_TRUE(buy->GetComponent<UIButton>()->mGray);
    lua->DoString(R"(
        panel:Glow()
        colors = GameUtil.GetSpriteColors(gem)
    )");
    EXPECT_EQ(image->material()->GetInt("_type"), 1);
    EXPECT_EQ(Eval("panel.go:GetComponent('UIButton') ~= nil, panel.bare:GetComponent('UIButton')"),
              "true,nil");
    // The bottom row first: texture row 1 (pixels 5 and 6 of the whole), then row 0 (1 and 2).
    EXPECT_EQ(Eval("#colors, math.floor(colors[1].r * 255 + 0.5), math.floor(colors[2].r * 255 + 0.5), "
                   "math.floor(colors[3].r * 255 + 0.5), math.floor(colors[4].a)"),
              "4,50,60,10,1");
    lua->DoString("GameUtil.ClearSpriteColors()");
    EXPECT_TRUE(GameUtil::sp2Colors.empty());

    EXPECT_EQ(Eval("GameUtil.WorldToScreenPoint(Engine.Vector3(1, 2, 10)).z, "
                   "GameUtil.WorldToUIPoint(Engine.Vector3(0, 0, 10)).z, "
                   "GameUtil.ScreenToUIPoint(Engine.Vector3(740, 410, 0)).x, "
                   "math.floor(GameUtil.ScreenToUIPoint(Engine.Vector3(740, 410, 0), nil).y + 0.5)"),
              "10.0,0.0,100.0,50");
    EXPECT_EQ(ErrorOf("GameUtil.GetSpriteColors(nil)"), "test:1: GameUtil.GetSpriteColors: no sprite");
}

}  // namespace
