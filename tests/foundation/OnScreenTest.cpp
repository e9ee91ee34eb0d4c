// The on-screen log and the frame-rate label, read from the overlay after each frame.
#include <gtest/gtest.h>

#include "foundation/FPS.h"
#include "foundation/GameUtil.h"
#include "foundation/JexDebug.h"
#include "platform/engine/Application.h"
#include "platform/engine/Overlay.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Time.h"
#include "tests/support/TestEngine.h"

using jex::FPS;
using jex::JexDebug;

namespace {

// Reads what JexDebug and FPS draw by stepping frames and then taking the labels from the engine's
// overlay. Log calls only store lines, and a frame has to pass before they appear as labels, so
// nearly every check of a label follows a Step(). Both components depend on game time: the log
// counts down to its clearing, and the rate label gathers frames for half a second. Tests
// therefore choose frame lengths that are exact binary fractions, so that their sums hit the
// limits without rounding.
std::vector<std::string> LabelTexts() {
    std::vector<std::string> out;
    for (auto& l : engine::Overlay::Labels()) out.push_back(l.text);
    return out;
}

class OnScreenLog : public jextest::EngineTest {};

TEST_F(OnScreenLog, JoinsArgumentsWithCommas) {
    JexDebug::Log(1, "a");
    JexDebug::Log();
    JexDebug::Log(std::string("s"), 2.5, true, nullptr);
    // Values are written in the scripts' style, so true becomes "True" and a null pointer "null".
    // A call without arguments still adds a line, an empty one.
    EXPECT_EQ(JexDebug::mLines(), (std::deque<std::string>{"1, a", "", "s, 2.5, True, null"}));
}

TEST_F(OnScreenLog, ShowsTheLastTwentyLinesOldestFirst) {
    for (int i = 1; i <= 21; ++i) JexDebug::Log("line", i);
    Step();
    auto texts = LabelTexts();
    ASSERT_EQ(texts.size(), 20u);
    EXPECT_EQ(texts.front(), "line, 2");  // the 21st pushed out the first
    EXPECT_EQ(texts.back(), "line, 21");
    auto& labels = engine::Overlay::Labels();
    EXPECT_EQ(labels[0].rect, (engine::Rect{0, 0, 640, 20}));
    // Rows are 20 high and follow one another without a gap, so the second starts at y = 20.
    EXPECT_EQ(labels[1].rect.y, 20);
}

TEST_F(OnScreenLog, ClearsTenSecondsOfGameTimeAfterTheNewestLine) {
    JexDebug::Log("first");
    Step(20, 0.25);  // 5 s
    // A new line starts the ten seconds again for the whole log: "first" is 15 s old at the check
    // below and still on show.
    JexDebug::Log("second");
    Step(40, 0.25);  // 10 s since the newest: not yet past
    EXPECT_EQ(LabelTexts(), (std::vector<std::string>{"first", "second"}));

    engine::Time::SetTimeScale(0);
    Step(100, 1.0);  // paused game time stands still
    EXPECT_EQ(LabelTexts().size(), 2u);

    engine::Time::SetTimeScale(1);
    // The smallest step past ten seconds: 10 + 0.25 s. All lines go together and the timer ends
    // below zero, which is its idle state.
    Step(1, 0.25);
    EXPECT_TRUE(LabelTexts().empty());
    EXPECT_TRUE(JexDebug::mLines().empty());
    EXPECT_LT(JexDebug::mTimer(), 0);
}

TEST_F(OnScreenLog, OverlayObjectSurvivesSceneLoadsAndListenerSeesLines) {
    std::vector<std::string> heard;
    JexDebug::SetLineListener([&](const std::string& l) { heard.push_back(l); });
    JexDebug::Log("a");
    // The object is looked up before the scene load, so that the same pointer can be expected
    // afterwards; a new object of that name would not do.
    auto* go = engine::SceneObject::Find("/_JexDebug");
    ASSERT_NE(go, nullptr);
    engine::SceneManager::LoadScene("empty");
    Step(2);
    JexDebug::Log("b");
    EXPECT_EQ(engine::SceneObject::Find("/_JexDebug"), go);
    EXPECT_EQ(JexDebug::mInstance().get(), go->GetComponent<JexDebug>());
    // The listener has each line once, including the one logged after the load.
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));

    JexDebug::Clear();
    Step();
    EXPECT_TRUE(LabelTexts().empty());
}

class FrameRateLabel : public jextest::EngineTest {
  protected:
    FPS* fps = nullptr;
    // The screen size is fixed before the label is made, as its font size and position are worked
    // out from it.
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetSize(1280, 720);
        fps = FPS::Instance();
    }
    static std::string Shown() {
        for (auto& l : engine::Overlay::Labels()) return l.text;
        return "<no label>";
    }
};

TEST_F(FrameRateLabel, LivesOnTheRootAtTheLowerLeft) {
    ASSERT_NE(fps, nullptr);
    EXPECT_EQ(fps->sceneObject()->name(), "_Singleton_");
    EXPECT_EQ(FPS::Instance(), fps);
    Step();
    ASSERT_EQ(engine::Overlay::Labels().size(), 1u);
    auto& label = engine::Overlay::Labels()[0];
    EXPECT_EQ(label.text, "");
    // Whole-number division drops the rest of 1440 / 150 = 9.6, and the top edge is 720 - 9 = 711.
    // The text is still empty, since no half second has been measured.
    EXPECT_EQ(label.rect, (engine::Rect{0, 711, 1280, 9}));  // font size 2 * 720 / 150 = 9
    EXPECT_EQ(label.style.fontSize, 9);
    EXPECT_EQ(label.style.anchor, engine::TextAnchor::LowerLeft);
    EXPECT_EQ(label.style.color, (engine::Color{0.5f, 0.5f, 0.5f, 0.5f}));
}

TEST_F(FrameRateLabel, MeanRateOverHalfASecondWithOneDecimal) {
    // The result is the mean of the single frame rates, not frames over time: the second case
    // would give 3 / 0.5 = 6.0 that way. In the third case 16 frames of 1/64 s at double speed
    // fill half a second of game time, and the scale is divided out again to give 64.
    const struct {
        std::vector<double> frames;
        double scale;
        const char* want;
    } cases[] = {
        {std::vector<double>(32, 1.0 / 64), 1, "64.0"},
        {{0.25, 0.125, 0.125}, 1, "6.7"},                // (4 + 8 + 8) / 3
        {std::vector<double>(16, 1.0 / 64), 2, "64.0"},  // frame time scaled, rate not
    };
    for (auto& c : cases) {
        // Each case needs a new FPS with nothing gathered yet; size and time scale are set after
        // the reset and before the component is made.
        engine::ResetStatics();
        engine::Screen::SetSize(1280, 720);
        engine::Time::SetTimeScale(c.scale);
        FPS::Instance();
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            // Checked before each frame, so the rate must appear exactly on the last one and no
            // earlier.
            EXPECT_EQ(FPS::gameFPS(), "") << c.want;
            Step(1, c.frames[i]);
        }
        EXPECT_EQ(FPS::gameFPS(), c.want);
        EXPECT_EQ(Shown(), c.want);
    }
}

TEST_F(FrameRateLabel, FramesOfNoTimeAreSkipped) {
    engine::Time::SetTimeScale(0);
    // At time scale 0 a frame takes no game time and has no finite rate. If these 50 frames were
    // counted, the mean after the next 32 could not be 64.0.
    Step(50, 1.0 / 64);
    EXPECT_EQ(FPS::gameFPS(), "");
    engine::Time::SetTimeScale(1);
    Step(32, 1.0 / 64);
    EXPECT_EQ(FPS::gameFPS(), "64.0");
}

TEST_F(FrameRateLabel, DebugPrefix) {
    jex::GameUtil::SetIsDebug(true);
    Step(32, 1.0 / 64);
    EXPECT_EQ(Shown(), "Debug - 64.0");
}

}  // namespace
