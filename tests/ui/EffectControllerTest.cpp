// Effects from templates in a bundle, through the object pool, on stepped frames: how long they play,
// when onEffectEnd runs, the recycling after the frame's updates, looping parts, the time scale, and
// the replay of an effect that the pool hands out again.
#include "ui/EffectController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/ObjectPool.h"
#include "platform/engine/Animator.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SkeletonAnimation.h"
#include "tests/startup/BundleFixture.h"

using engine::AssetKind;
using engine::Ref;
using engine::SceneObject;
using jex::EffectController;
using jex::ObjectPool;

namespace {

constexpr double kFrame = 1.0 / 64;  // adds up exactly
constexpr const char* kBundle = "fx.u3d";

// A burst of half a second with a flash; an inactive child's longer system is not the effect's.
const char* kHit = R"({"name": "Hit",
  "components": [{"type": "EffectController", "fields": {"playAutomatically": true}}],
  "children": [
    {"name": "Sparks", "components": [{"type": "Engine.ParticleSystem",
        "fields": {"duration": 0.5, "loop": false, "startLifetime": 0.25}}]},
    {"name": "Flash", "components": [{"type": "Engine.MeshRenderer", "enabled": false}]},
    {"name": "Spare", "active": false, "components": [{"type": "Engine.ParticleSystem",
        "fields": {"duration": 9, "loop": true}}]}]})";
// A looping aura of 0.25 s particles that a 1 s animator state outlasts.
const char* kAura = R"({"name": "Aura",
  "components": [{"type": "EffectController", "fields": {"playAutomatically": true}},
                 {"type": "Engine.Animator", "fields": {"state": "glow", "stateLength": 1}}],
  "children": [{"name": "Motes", "components": [{"type": "Engine.ParticleSystem",
        "fields": {"duration": 0.25, "loop": true}}]}]})";
// A skeletal effect played by hand: its animation of 0.75 s is the effect's length.
const char* kSlash = R"({"name": "Slash",
  "components": [{"type": "EffectController", "fields": {"playAutomatically": false}},
                 {"type": "Engine.SkeletonAnimation",
                  "fields": {"animations": {"slash": 0.75}, "animationName": "slash"}}]})";

class EffectTest : public jextest::BundleTest {
  protected:
    void SetUp() override {
        jextest::BundleTest::SetUp();
        BundleOf(kBundle, {{"Hit", AssetKind::Template, kHit},
                           {"Aura", AssetKind::Template, kAura},
                           {"Slash", AssetKind::Template, kSlash}});
    }
    static EffectController* SpawnEffect(const char* name) {
        SceneObject* o = ObjectPool::Spawn(kBundle, name);
        return o ? o->GetComponent<EffectController>() : nullptr;
    }
    static bool Parked(EffectController* e) {
        return e->transform()->parent() == ObjectPool::Instance()->transform();
    }
};

TEST_F(EffectTest, AnEffectPlaysForItsLongestPartCallsBackOnceAndGoesBackToThePool) {
    EffectController* e = SpawnEffect("Hit");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->EffectTime(), 0.5f);
    EXPECT_FALSE(e->mIsLoop);
    EXPECT_EQ(e->particles.size(), 1u) << "the inactive child's system is not taken";
    EXPECT_FALSE(e->isAlive()) << "not played yet";
    int ended = 0;
    e->onEffectEnd = [&] { ++ended; };

    Step(1, kFrame);  // plays at its first frame step, and counts that frame
    EXPECT_TRUE(e->isPlaying());
    EXPECT_TRUE(e->isAlive());
    EXPECT_TRUE(e->mRendererList[0]->enabled()) << "Play enables the mesh renderers";
    Step(31, kFrame);  // 32 frames: 0.5 s, not more than the length yet
    EXPECT_TRUE(e->isPlaying());
    EXPECT_EQ(ended, 0);
    EXPECT_FALSE(Parked(e));

    Step(1, kFrame);  // runs out: stopped, called back, recycled after the frame's updates
    EXPECT_FALSE(e->isPlaying());
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(Parked(e));
    EXPECT_FALSE(e->mIsRemove);
    EXPECT_TRUE(e->isAlive()) << "the last particles live on";
    Step(20, kFrame);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(e->isAlive());
}

TEST_F(EffectTest, HandedOutAgainItPlaysAgainUnlessPlayRanSince) {
    EffectController* e = SpawnEffect("Hit");
    Step(40, kFrame);
    ASSERT_TRUE(Parked(e));
    ASSERT_FALSE(e->isPlaying());

    // The parked object is still active: only the pool's hand-out arms the replay.
    EXPECT_EQ(SpawnEffect("Hit"), e);
    EXPECT_TRUE(e->mAutoPlay);
    Step(1, kFrame);
    EXPECT_TRUE(e->isPlaying());
    EXPECT_EQ(e->mEffectTimer, static_cast<float>(kFrame));
    Step(40, kFrame);
    ASSERT_TRUE(Parked(e));

    // A script that plays it at once has had the replay: one that plays and stops it before the
    // next frame step finds it stopped there, and back in the pool after that frame.
    EXPECT_EQ(SpawnEffect("Hit"), e);
    e->Play();
    e->Stop(true);
    Step(1, kFrame);
    EXPECT_FALSE(e->isPlaying());
    EXPECT_TRUE(Parked(e));

    // One that does not play automatically waits for its Play.
    e->playAutomatically = false;
    EXPECT_EQ(SpawnEffect("Hit"), e);
    Step(3, kFrame);
    EXPECT_FALSE(e->isPlaying());
    EXPECT_FALSE(Parked(e));
}

TEST_F(EffectTest, StopByScriptCallsBackAtTheNextStepOrNeverWithReset) {
    struct Case {
        const char* what;
        bool reset;
        bool autoRemove;
        int expectedCalls;
        bool parked;
    };
    const std::vector<Case> cases = {
        {"stop", false, true, 1, true},
        {"stop with reset", true, true, 0, true},
        {"stop, kept", false, false, 1, false},
    };
    for (const Case& c : cases) {
        EffectController* e = SpawnEffect("Hit");
        ASSERT_TRUE(e) << c.what;
        e->autoRemove = c.autoRemove;
        int calls = 0;
        e->onEffectEnd = [&] { ++calls; };
        Step(2, kFrame);
        ASSERT_TRUE(e->isPlaying()) << c.what;
        e->Stop(c.reset);
        EXPECT_EQ(calls, 0) << c.what << ": the callback waits for the next frame step";
        Step(1, kFrame);
        EXPECT_EQ(calls, c.expectedCalls) << c.what;
        EXPECT_EQ(Parked(e), c.parked) << c.what;
        EXPECT_FALSE(e->particles[0]->isEmitting()) << c.what;
        Step(1, kFrame);
        EXPECT_EQ(calls, c.expectedCalls) << c.what;
        if (!c.parked) ObjectPool::Recycle(e->sceneObject());
    }
}

TEST_F(EffectTest, ALoopingEffectRestartsItsTimerAndNeverStopsByItself) {
    EffectController* e = SpawnEffect("Aura");
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->mIsLoop);
    EXPECT_EQ(e->EffectTime(), 1.0f) << "the animator's state outlasts the particles";
    bool called = false;
    e->onEffectEnd = [&] { called = true; };
    Step(64, kFrame);  // exactly 1 s: not over it yet
    EXPECT_EQ(e->mEffectTimer, 1.0f);
    Step(1, kFrame);
    EXPECT_EQ(e->mEffectTimer, 0.0f) << "past its length the timer starts again";
    Step(200, kFrame);
    EXPECT_TRUE(e->isPlaying());
    EXPECT_FALSE(called);
    EXPECT_FALSE(Parked(e));
}

TEST_F(EffectTest, TheTimeScaleDrivesTheTimerAnimatorsAndParticles) {
    EffectController* e = SpawnEffect("Aura");
    auto* animator = e->sceneObject()->GetComponent<engine::Animator>();
    engine::ParticleSystem* motes = e->particles[0].get();
    e->SetTimeScale(2);
    EXPECT_EQ(animator->speed, 2);
    Step(1, kFrame);  // plays: the animator gets the scale as its speed again
    EXPECT_EQ(e->mEffectTimer, static_cast<float>(2 * kFrame));
    EXPECT_EQ(animator->speed, 2);
    const float before = motes->time();
    Step(1, kFrame);
    // Its own frame plus an extra 2 frame steps.
    EXPECT_NEAR(motes->time() - before, 3 * kFrame, 1e-6);
    e->SetTimeScale(0.5f);
    EXPECT_EQ(animator->speed, 0.5f);
}

TEST_F(EffectTest, SkeletalPartsSetTheLengthAndRestartOnPlay) {
    EffectController* e = SpawnEffect("Slash");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->EffectTime(), 0.0f) << "skeletal parts are taken before the first frame step";
    Step(4, kFrame);
    EXPECT_EQ(e->EffectTime(), 0.75f);
    EXPECT_FALSE(e->isPlaying()) << "it does not play automatically";
    auto* skeletal = e->sceneObject()->GetComponent<engine::SkeletonAnimation>();
    EXPECT_GT(skeletal->animationState()->GetCurrent(0)->trackTime, 0);
    EXPECT_FALSE(skeletal->skeleton()->atSetupPose());

    e->SetTimeScale(3);
    EXPECT_EQ(skeletal->animationState()->timeScale, 3);
    e->Play();
    EXPECT_EQ(skeletal->animationState()->GetCurrent(0)->trackTime, 0);
    EXPECT_EQ(skeletal->animationState()->GetCurrent(0)->animation, "slash");
    EXPECT_TRUE(skeletal->skeleton()->atSetupPose());
    // 0.75 s at scale 3 is 16 frames; the 17th ends it.
    Step(16, kFrame);
    EXPECT_TRUE(e->isPlaying());
    Step(1, kFrame);
    EXPECT_FALSE(e->isPlaying());
    EXPECT_TRUE(Parked(e));
}

TEST_F(EffectTest, PlayActivatesAnInactiveEffect) {
    EffectController* e = SpawnEffect("Slash");
    Step(1, kFrame);
    e->sceneObject()->SetActive(false);
    e->Play();
    EXPECT_TRUE(e->sceneObject()->activeSelf());
    EXPECT_TRUE(e->isPlaying());
}

}  // namespace
