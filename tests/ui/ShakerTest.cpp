// The shake on stepped frames: which axes move, the start near the origin, the return phase and its
// speed, a shake cut short by the next, and the bounded search for the noise start.
#include "ui/Shaker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Perlin.h"
#include "platform/engine/SceneObject.h"
#include "tests/support/TestEngine.h"

using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;
using jex::Shaker;

namespace {

// A frame length that adds up exactly, so walk lengths in frames are exact.
constexpr double kFrame = 1.0 / 64;

class ShakerTest : public jextest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        object = SceneObject::Create("unit");
        object->transform()->localPosition = kOrigin;
        shaker = object->AddComponent<Shaker>();
    }
    Vector3 position() const { return object->transform()->localPosition; }
    Quaternion rotation() const { return object->transform()->localRotation; }
    // Frames until the shake has ended (at most `limit`); -1 when it did not.
    int FramesToEnd(int limit = 1000) {
        for (int i = 1; i <= limit; ++i) {
            Step(1, kFrame);
            if (!shaker->co) return i;
        }
        return -1;
    }

    static constexpr Vector3 kOrigin{1, 2, 3};
    SceneObject* object = nullptr;
    Shaker* shaker = nullptr;
};

TEST_F(ShakerTest, DefaultScalesMoveOnlyXAndYFromNearTheOriginAndComeBack) {
    shaker->Shake(0.5f, 0);
    ASSERT_TRUE(shaker->co);
    EXPECT_EQ(shaker->origin, kOrigin);
    // The first sample lies where the noise is near its middle: within 0.05 of the origin.
    EXPECT_LE(std::fabs(position().x - kOrigin.x), 0.05f + 1e-6f);
    EXPECT_LE(std::fabs(position().y - kOrigin.y), 0.05f + 1e-6f);
    bool movedX = false, movedY = false;
    // Called outside a frame, the call's own step counted no time: 32 more frames of walk.
    for (int i = 0; i < 32; ++i) {
        Step(1, kFrame);
        ASSERT_EQ(position().z, kOrigin.z);
        ASSERT_EQ(rotation(), Quaternion::identity());
        ASSERT_LE(std::fabs(position().x - kOrigin.x), 1.0f);
        movedX = movedX || std::fabs(position().x - kOrigin.x) > 0.06f;
        movedY = movedY || std::fabs(position().y - kOrigin.y) > 0.06f;
    }
    EXPECT_TRUE(movedX && movedY);
    EXPECT_TRUE(shaker->co);
    // Speed 50: the return holds a frame, then the object is back.
    EXPECT_EQ(FramesToEnd(), 2);
    EXPECT_EQ(position(), kOrigin);
    EXPECT_EQ(shaker->shakeSpeed, 50);
}

TEST_F(ShakerTest, RotationScalesTurnOnlyTheirAxesAndTheReturnRestoresTheRotation) {
    const Quaternion start = Quaternion::Euler(0, 30, 0);
    object->transform()->localRotation = start;
    shaker->PositionScale = {0, 0, 0};
    shaker->RotationScale = {0, 0, 20};
    shaker->Shake(0.2f, 0);
    bool turned = false;
    for (int i = 0; i < 10; ++i) {
        Step(1, kFrame);
        Vector3 e = rotation().eulerAngles();
        auto signedAngle = [](float d) { return d > 180 ? d - 360 : d; };
        EXPECT_NEAR(signedAngle(e.x), 0, 1e-3f);
        EXPECT_NEAR(signedAngle(e.y), 30, 1e-3f);
        float z = signedAngle(e.z);
        EXPECT_LE(std::fabs(z), 20.0f + 1e-3f);
        turned = turned || std::fabs(z) > 1;
        EXPECT_EQ(position(), kOrigin);
    }
    EXPECT_TRUE(turned);
    EXPECT_GT(FramesToEnd(), 0);
    EXPECT_EQ(rotation(), start);
}

TEST_F(ShakerTest, PowerSetsTheSpeedOfTheReturnAndOfLaterShakes) {
    struct Case {
        const char* what;
        std::int32_t speedBefore;
        float duration;
        std::int32_t power;
        std::int32_t speedAfter;
        int framesToEnd;  // after the call's own first step
    };
    const std::vector<Case> cases = {
        // Duration 0: straight to the return, which holds a frame at speed 50 or more.
        {"default", 50, 0, 0, 50, 1},
        {"power 100", 50, 0, 100, 100, 1},
        {"power kept", 100, 0, -3, 100, 1},
        // Speed 25: k rises by 0.5 a frame, two frames of return.
        {"slow return", 50, 0, 25, 25, 2},
        // A speed of 0 or less would never return: it returns in one step, as 50 does.
        {"zero speed", 0, 0, 0, 0, 1},
        {"negative speed", -20, 0, 0, -20, 1},
        // Three frames of walk (the call's own step counts the last frame's), then the return.
        {"short walk", 50, 3.0f / 64, 0, 50, 4},
    };
    for (const Case& c : cases) {
        object->transform()->localPosition = kOrigin;
        shaker->shakeSpeed = c.speedBefore;
        shaker->Shake(c.duration, c.power);
        EXPECT_EQ(shaker->shakeSpeed, c.speedAfter) << c.what;
        EXPECT_EQ(FramesToEnd(), c.framesToEnd) << c.what;
        EXPECT_EQ(position(), kOrigin) << c.what;
    }
}

TEST_F(ShakerTest, TheReturnMovesBackFromWhereTheWalkEnded) {
    shaker->PositionScale = {1, 1, 1};
    shaker->Shake(3.0f / 64, 25);  // the call's step and 3 frames of walk, then the return by halves
    Step(3, kFrame);
    const Vector3 a = position();
    ASSERT_NE(a, kOrigin);
    Step(1, kFrame);
    EXPECT_EQ(position(), a) << "the return starts where the walk ended";
    Step(1, kFrame);
    EXPECT_LT((position() - (a + (kOrigin - a) * 0.5f)).magnitude(), 1e-6f);
    Step(1, kFrame);
    EXPECT_EQ(position(), kOrigin);
    EXPECT_FALSE(shaker->co);
}

TEST_F(ShakerTest, ANewShakeCutsTheRunningOneShortFromItsOrigin) {
    shaker->Shake(1, 0);
    Step(10, kFrame);
    ASSERT_NE(position(), kOrigin);
    shaker->Shake(1, 0);
    EXPECT_EQ(shaker->origin, kOrigin) << "reset first, then taken again";

    // A shake cut off with its object leaves it where it was; the next shake resets it first.
    Step(10, kFrame);
    object->SetActive(false);
    const Vector3 left = position();
    ASSERT_NE(left, kOrigin);
    shaker->Shake(1, 70);
    EXPECT_EQ(position(), kOrigin);
    EXPECT_FALSE(shaker->co) << "nothing starts on an inactive object";
    EXPECT_EQ(shaker->shakeSpeed, 50) << "the power is not taken either";
    object->SetActive(true);
    shaker->Shake(0, 0);
    EXPECT_EQ(shaker->origin, kOrigin);
}

TEST_F(ShakerTest, TheNoiseStartSearchIsBoundedAndStopsWhereItStands) {
    struct Case {
        const char* what;
        std::vector<float> noise;  // the field's answers in turn; the last one repeats
        int searchSteps;           // 0.05 steps taken before the walk
    };
    const std::vector<Case> cases = {
        {"in range at once", {0.5f}, 0},
        {"high, low, then in range", {0.9f, 0.2f, 0.525f}, 2},
        {"never in range", {0.9f}, Shaker::kMaxNoiseSearchSteps},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<float, float>> calls;
        engine::Perlin::SetSource([&](float x, float y) {
            calls.emplace_back(x, y);
            return c.noise[std::min(calls.size(), c.noise.size()) - 1];
        });
        shaker->Shake(1, 0);
        engine::Perlin::SetSource(nullptr);
        // The search looked at searchSteps + 1 points (none after its last step), then the walk
        // sampled x and y from where it stopped.
        const std::size_t looks =
            c.searchSteps == Shaker::kMaxNoiseSearchSteps ? c.searchSteps : c.searchSteps + 1;
        ASSERT_EQ(calls.size(), looks + 2) << c.what;
        float nx = calls[0].first;
        for (int i = 0; i < c.searchSteps; ++i) nx += 0.05f;
        EXPECT_EQ(calls[looks].first, nx) << c.what;
        EXPECT_EQ(calls[looks].second, calls[0].second) << c.what;
        EXPECT_GE(calls[0].first, 0);
        EXPECT_LE(calls[0].first, 10);
        EXPECT_GE(calls[0].second, 0);
        EXPECT_LE(calls[0].second, 100);
        shaker->Shake(0, 0);
        EXPECT_GT(FramesToEnd(), 0);
    }
}

}  // namespace
