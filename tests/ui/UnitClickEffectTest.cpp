// The unit marker from its object template on stepped frames: the sprite and time per click, the
// pulse on the game clock, and the hide at the end.
#include "ui/UnitClickEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/ObjectTemplate.h"
#include "platform/engine/SceneObject.h"
#include "tests/support/TestEngine.h"

using engine::SceneObject;
using engine::Sprite;
using jex::UnitClickEffect;

namespace {

class UnitClickTest : public jextest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        const auto tree = nlohmann::json::parse(R"({"name": "UnitClick", "components": [
            {"type": "Engine.SpriteRenderer"},
            {"type": "UnitClickEffect", "fields": {"m_enableWalk": {"asset": "walk"},
                                                   "m_forbidWalk": {"asset": "forbid"}}}]})");
        SceneObject* prototype = engine::ObjectTemplate::Read(
            tree,
            [this](std::string_view, std::string_view asset, const engine::AssetType&) -> engine::Object* {
                return asset == "walk" ? walk.get() : asset == "forbid" ? forbid.get() : nullptr;
            },
            "units.u3d/UnitClick");
        marker = SceneObject::Instantiate(*prototype)->GetComponent<UnitClickEffect>();
    }

    std::unique_ptr<Sprite> walk =
        std::make_unique<Sprite>(nullptr, engine::Rect{0, 0, 32, 32}, engine::Vector2{});
    std::unique_ptr<Sprite> forbid =
        std::make_unique<Sprite>(nullptr, engine::Rect{32, 0, 32, 32}, engine::Vector2{});
    UnitClickEffect* marker = nullptr;
};

TEST_F(UnitClickTest, AClickShowsItsSpriteForItsTimeThenHides) {
    ASSERT_TRUE(marker);
    ASSERT_TRUE(marker->m_renderer);
    struct Case {
        bool enableWalk;
        const Sprite* sprite;
        int framesShown;  // of 1/16 s: 3 s or 1 s
    };
    const std::vector<Case> cases = {
        {true, walk.get(), 48}, {false, forbid.get(), 16}, {true, walk.get(), 48}};
    for (const Case& c : cases) {
        marker->Click(c.enableWalk);
        EXPECT_TRUE(marker->sceneObject()->activeSelf());
        EXPECT_EQ(marker->m_renderer->sprite.get(), c.sprite);
        Step(c.framesShown, 1.0 / 16);
        EXPECT_TRUE(marker->m_isShow) << c.enableWalk;
        Step(1, 1.0 / 16);
        EXPECT_FALSE(marker->m_isShow) << c.enableWalk;
        EXPECT_FALSE(marker->sceneObject()->activeSelf());
        Step(2, 1.0 / 16);
    }
    // A click while shown starts its time again.
    marker->Click(false);
    Step(12, 1.0 / 16);
    marker->Click(false);
    Step(16, 1.0 / 16);
    EXPECT_TRUE(marker->m_isShow);
}

TEST_F(UnitClickTest, TheMarkerPulsesOnTheGameClock) {
    marker->Click(true);
    // Frames of 1/12 s: the clock's pulse cos(3 pi t) peaks every 2/3 s and is below 0 half the time.
    const float peak45 = 0.5f + 0.5f * std::cos(3.14159265f / 4);
    const std::vector<float> alphas = {peak45, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, peak45, 1.0f};
    for (std::size_t i = 0; i < alphas.size(); ++i) {
        Step(1, 1.0 / 12);
        const engine::Color c = marker->m_renderer->color;
        EXPECT_NEAR(c.a, alphas[i], 1e-5f) << "frame " << i + 1;
        EXPECT_EQ(c.r, 1);
        EXPECT_EQ(c.g, 1);
        EXPECT_EQ(c.b, 1);
    }
}

}  // namespace
