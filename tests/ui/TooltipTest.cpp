// The tooltip service with the sample's "ToolTip" on stepped frames: the delay, the fade and
// scale in, a hide before and during the fade-in, shows overtaking each other, the sprite, and the
// time scale.
#include "ui/TooltipManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/GameUtil.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/Time.h"
#include "tests/ui/UIBaseFixture.h"
#include "ui/UIDefaultTooltipView.h"

using jex::TooltipManager;
using jex::UIDefaultTooltipView;

namespace {

class TooltipTest : public jextest::UIBaseTest {
  protected:
    void SetUp() override {
        jextest::UIBaseTest::SetUp();
        ASSERT_TRUE(ui());
    }
    static UIDefaultTooltipView* Tip() {
        return dynamic_cast<UIDefaultTooltipView*>(TooltipManager::instance()->currentTooltip());
    }
    static float Alpha() { return Tip()->m_canvasGroup->alpha; }
    static float Scale() { return Tip()->m_rect->localScale.x; }
    static std::string Shown() { return Tip()->m_tooltipText->text(); }
    static bool Active() { return Tip()->sceneObject()->activeSelf(); }

    // Frames (of 50 ms unless told), then what the tip shows. The delay of 0.3 s is a float, a
    // hair above 0.3: frames that should pass it take a millisecond more.
    struct Row {
        int frames;
        bool active;
        std::string text;
        float alpha;
        float scale;
        double dt = 0.05;
    };
    static void Expect(const std::vector<Row>& rows) {
        for (const Row& r : rows) {
            Step(r.frames, r.dt);
            SCOPED_TRACE(engine::Time::time());
            EXPECT_EQ(Active(), r.active);
            EXPECT_EQ(Shown(), r.text);
            EXPECT_NEAR(Alpha(), r.alpha, 1e-4);
            EXPECT_NEAR(Scale(), r.scale, 1e-4);
        }
    }
};

TEST_F(TooltipTest, ATipShowsAfterItsDelayAndFadesAndScalesIn) {
    TooltipManager* manager = TooltipManager::instance();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->sceneObject(), ui()->TooltipRoot()->sceneObject());
    TooltipManager::Show("a");
    ASSERT_TRUE(Tip());
    EXPECT_EQ(Tip()->transform()->parent(), ui()->TooltipRoot());
    EXPECT_EQ(Tip()->sceneObject()->layer, jex::GameUtil::UILayer);
    const float third = 1.0f / 3;
    Expect({
        {5, true, "", 0, 0.87f},                       // 0.25 s: nothing visible yet
        {1, true, "a", 0, 0.87f, 0.051},               // 0.3 s: the text, the fade begins
        {1, true, "a", third, 0.87f + 0.13f * third},  // a third of 0.15 s in
        {2, true, "a", 1, 1},                          // done
    });
    EXPECT_FALSE(Tip()->m_tooltipImageObj->activeSelf()) << "no sprite, no image";

    TooltipManager::Hide();
    Expect({{1, true, "a", 1 - third, 1 - 0.13f * third}, {2, false, "a", 0, 0.87f}});
}

TEST_F(TooltipTest, AHideCancelsTheDelayOrTurnsTheFadeBack) {
    engine::Texture2D texture(64, 64, std::vector<std::uint8_t>(64 * 64 * 4));
    engine::Sprite sprite(&texture, {16, 32, 32, 16}, {0.5f, 0.5f});

    // Before the delay is over: the step never runs, and the still invisible tip goes off in 0.15 s.
    TooltipManager::Show(&sprite, "a");
    Step(2, 0.05);
    TooltipManager::Hide();
    Expect({{2, true, "", 0, 0.87f}, {1, false, "", 0, 0.87f}, {10, false, "", 0, 0.87f}});
    EXPECT_EQ(Tip()->m_tooltipImage->sprite(), nullptr);

    // 0.05 s into the fade-in: the fade-out starts 0.10 s along, from where the tip stands.
    TooltipManager::Show(&sprite, "b");
    Expect({{5, true, "", 0, 0.87f},
            {1, true, "b", 0, 0.87f, 0.051},
            {1, true, "b", 1.0f / 3, 0.87f + 0.13f / 3}});
    EXPECT_TRUE(Tip()->m_tooltipImageObj->activeSelf());
    EXPECT_EQ(Tip()->m_tooltipImage->sprite(), &sprite);
    EXPECT_EQ(static_cast<engine::RectTransform*>(Tip()->m_tooltipImage->transform())->sizeDelta,
              (engine::Vector2{32, 16}));
    TooltipManager::Hide();
    EXPECT_NEAR(Tip()->m_animTimer, 0.1f, 1e-5);
    Expect({{1, false, "b", 0, 0.87f}});
    Tip()->m_tooltipImage->setSprite(nullptr);
}

TEST_F(TooltipTest, EveryShowRunsItsOwnDelayedStepWithTheLastRequest) {
    TooltipManager::Show("a");
    Step(2, 0.05);
    TooltipManager::Show("b");
    Expect({
        {3, true, "", 0, 0.87f},
        {1, true, "b", 0, 0.87f, 0.051},  // 0.3 s after the first: "b" fades in
        {1, true, "b", 1.0f / 3, 0.87f + 0.13f / 3},
        {1, true, "b", 0, 0.87f},  // 0.3 s after the second: from opacity 0 again
        {3, true, "b", 1, 1},
    });
}

TEST_F(TooltipTest, TheDelayAndTheFadesWaitWhileTheClockStands) {
    TooltipManager::Show("a");
    engine::Time::SetTimeScale(0);
    Step(20, 0.05);
    EXPECT_EQ(Shown(), "");
    engine::Time::SetTimeScale(1);
    Expect({{6, true, "", 0, 0.87f},
            {1, true, "a", 0, 0.87f, 0.051},
            {1, true, "a", 1.0f / 3, 0.87f + 0.13f / 3}});
    engine::Time::SetTimeScale(0);
    Step(20, 0.05);
    EXPECT_NEAR(Alpha(), 1.0f / 3, 1e-4);
}

TEST_F(TooltipTest, WithoutALiveManagerTheStaticsDoNothing) {
    engine::DestroyImmediate(ui()->TooltipRoot()->sceneObject()->GetComponent<TooltipManager>());
    EXPECT_EQ(TooltipManager::instance(), nullptr);
    TooltipManager::Show("a");
    TooltipManager::Hide();
    EXPECT_EQ(ui()->TooltipRoot()->childCount(), 0);
}

}  // namespace
