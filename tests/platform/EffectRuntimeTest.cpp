// What world effects read from the engine: the noise field, rotations read back as Euler angles and
// blended, the main camera and its view, lookups in active children, and the particle, animator and
// skeletal stand-ins stepped on the game clock.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ChildComponents.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Perlin.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SkeletonAnimation.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/StaticReset.h"
#include "tests/support/TestEngine.h"

using engine::Camera;
using engine::ParticleSystem;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

namespace {

// The fixture adds nothing of its own; helpers such as Step come from jextest::EngineTest.
class EffectRuntime : public jextest::EngineTest {};

// Two rotations are one when they turn the axes alike.
void ExpectSameRotation(Quaternion a, Quaternion b, const std::string& what) {
    // A rotation is linear, so agreeing on the three unit axes means agreeing on every vector.
    // Comparing the four quaternion numbers instead would tell q from -q, which turn alike. The
    // bound is on the distance between the two rotated axes.
    for (Vector3 axis : {Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 0, 1}}) {
        Vector3 d = a.Rotate(axis) - b.Rotate(axis);
        EXPECT_LT(d.magnitude(), 1e-4f) << what;
    }
}

TEST_F(EffectRuntime, NoiseIsSmoothHalfOnTheLatticeAndSpreadOverZeroToOne) {
    float lo = 1, hi = 0;
    // The strides are fractions so that the samples fall mostly between lattice points, where the
    // value varies. Whole strides would read 0.5 each time and the spread checks below would fail.
    // Starting at -20 covers negative coordinates too.
    for (float x = -20; x < 20; x += 0.37f)
        for (float y = -20; y < 20; y += 0.53f) {
            float n = engine::Perlin::Noise(x, y);
            // ASSERT ends the test at the first value out of range; the grid has thousands of
            // points, and EXPECT would report each bad one.
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            lo = std::min(lo, n);
            hi = std::max(hi, n);
            // Neighbouring points give neighbouring values.
            EXPECT_LT(std::fabs(engine::Perlin::Noise(x + 0.01f, y) - n), 0.03f) << x << "," << y;
        }
    // A constant field of 0.5 would pass the range and smoothness checks above; these two bounds
    // demand real variation.
    EXPECT_LT(lo, 0.25f);
    EXPECT_GT(hi, 0.75f);
    // Whole coordinates must give the midpoint, also when negative or large. 1e9f is far above
    // 2^23, from where a float has no fraction left, so it counts as a lattice coordinate.
    for (auto [x, y] : std::vector<std::pair<float, float>>{{0, 0}, {3, -7}, {-256, 512}, {1e9f, 2}})
        EXPECT_FLOAT_EQ(engine::Perlin::Noise(x, y), 0.5f) << x << "," << y;
    // The same point must give exactly the same value on a second call, and swapping x and y must
    // give another, so the field is not mirrored about the diagonal.
    EXPECT_EQ(engine::Perlin::Noise(1.3f, 2.7f), engine::Perlin::Noise(1.3f, 2.7f));
    EXPECT_NE(engine::Perlin::Noise(1.3f, 2.7f), engine::Perlin::Noise(2.7f, 1.3f));

    // The seam replaces the field until the static reset.
    float real = engine::Perlin::Noise(4.2f, 0.6f);
    // 4.2 lies outside the field's own range, so reading it back shows that the value comes from
    // the source and is not clamped on the way.
    engine::Perlin::SetSource([](float x, float) { return x; });
    EXPECT_EQ(engine::Perlin::Noise(4.2f, 0.6f), 4.2f);
    engine::ResetStatics();
    EXPECT_EQ(engine::Perlin::Noise(4.2f, 0.6f), real);
}

TEST_F(EffectRuntime, EulerAnglesReadBackWhatEulerBuilt) {
    struct Case {
        Vector3 angles;
        Vector3 expected;  // in [0, 360)
    };
    // Angles read back are wrapped into one turn: -10 gives 350 and 400 gives 40. x stays between
    // -90 and 90 in the inputs, because beyond that the same rotation has a second set of angles
    // and the numbers need not come back as given.
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 0}},           {{30, 0, 0}, {30, 0, 0}},     {{0, 45, 0}, {0, 45, 0}},
        {{0, 0, 60}, {0, 0, 60}},         {{10, 20, 30}, {10, 20, 30}}, {{-10, -20, -30}, {350, 340, 330}},
        {{80, 170, 260}, {80, 170, 260}}, {{0, 400, 0}, {0, 40, 0}},
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::Euler(c.angles.x, c.angles.y, c.angles.z);
        Vector3 e = q.eulerAngles();
        std::string what =
            std::to_string(c.angles.x) + "," + std::to_string(c.angles.y) + "," + std::to_string(c.angles.z);
        EXPECT_NEAR(e.x, c.expected.x, 1e-3f) << what;
        EXPECT_NEAR(e.y, c.expected.y, 1e-3f) << what;
        EXPECT_NEAR(e.z, c.expected.z, 1e-3f) << what;
        // The angles are also built into a rotation again, so that a set of numbers that looks
        // right but turns differently is caught.
        ExpectSameRotation(Quaternion::Euler(e.x, e.y, e.z), q, what);
    }
    // At x = 90 y and z turn about one axis: z reads 0 and the rotation is kept.
    Quaternion locked = Quaternion::Euler(90, 30, 20);
    Vector3 e = locked.eulerAngles();
    // The tolerance is wider than in the table because near 90 degrees a tiny rounding error in
    // the quaternion becomes a much larger error in the angle. y has no number of its own here;
    // the rebuilt rotation checks it.
    EXPECT_NEAR(e.x, 90, 0.1f);
    EXPECT_EQ(e.z, 0);
    ExpectSameRotation(Quaternion::Euler(e.x, e.y, e.z), locked, "gimbal lock");
}

TEST_F(EffectRuntime, SlerpBlendsTheShortWayWithTClamped) {
    Quaternion a = Quaternion::identity();
    Quaternion b = Quaternion::Euler(0, 90, 0);
    ExpectSameRotation(Quaternion::Slerp(a, b, 0), a, "t 0");
    ExpectSameRotation(Quaternion::Slerp(a, b, 1), b, "t 1");
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0), "halfway");
    // Without the clamp, t = 2 would carry on to 180 degrees and t = -1 would turn back to -90.
    ExpectSameRotation(Quaternion::Slerp(a, b, 2), b, "t above 1");
    ExpectSameRotation(Quaternion::Slerp(a, b, -1), a, "t below 0");
    Quaternion minusB{-b.x, -b.y, -b.z, -b.w};  // the same rotation
    // a and minusB have a negative dot product, so a blend of the raw numbers would travel the 270
    // degrees the other way round and stand at -135 halfway. Turning one sign first gives the
    // expected 45.
    ExpectSameRotation(Quaternion::Slerp(a, minusB, 0.5f), Quaternion::Euler(0, 45, 0), "short way");
    // With equal ends the angle between them is 0, and so is the sine that the slerp formula
    // divides by; the result must still be b.
    ExpectSameRotation(Quaternion::Slerp(b, b, 0.3f), b, "same");
}

TEST_F(EffectRuntime, MainCameraIsTheFirstLiveOneTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    SceneObject::Create("untagged")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);

    SceneObject* off = SceneObject::Create("off");
    off->tag = "MainCamera";
    // This one has the tag but its component is disabled, so the tag alone is not enough.
    off->AddComponent<Camera>()->setEnabled(false);
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* hidden = SceneObject::Create("hidden", parent->transform());
    hidden->tag = "MainCamera";
    hidden->AddComponent<Camera>();
    // hidden stays active itself; only its parent is switched off, so the lookup has to consider
    // the ancestors as well.
    parent->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr) << "disabled, or under an inactive parent";

    SceneObject* first = SceneObject::Create("first");
    first->tag = "MainCamera";
    Camera* firstCam = first->AddComponent<Camera>();
    SceneObject* second = SceneObject::Create("second");
    second->tag = "MainCamera";
    second->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), firstCam);
    // Activation changes the answer although hidden becomes live last: the order that counts is
    // that of creation, not of activation.
    parent->SetActive(true);
    EXPECT_EQ(Camera::main(), hidden->GetComponent<Camera>()) << "made before the others";
    // No step runs before the next lookup, so a camera destroyed at once must be gone from it at
    // once.
    engine::DestroyImmediate(hidden);
    EXPECT_EQ(Camera::main(), firstCam);
}

TEST_F(EffectRuntime, ViewportPointsSpanZeroToOneAcrossTheView) {
    struct Case {
        const char* what;
        bool orthographic;
        Vector3 cameraAt;
        Quaternion cameraTurn;
        Vector3 world;
        Vector3 expected;
    };
    const Quaternion none{};
    // Orthographic: x = 0.5 + dx / 20 and y = 0.5 + dy / 10, while z is the distance ahead of the
    // camera. "beyond" has dx 30 and dy 10, giving 2 and 1.5, so points outside the view are not
    // clamped. Perspective: the half height at depth 4 is 4 * tan(45) = 4, so dx = -4 gives 0.5 -
    // 4 / 16 = 0.25.
    const std::vector<Case> cases = {
        // Orthographic, half height 5, aspect 2: the view is 20 wide and 10 high.
        {"centre", true, {0, 0, -10}, none, {0, 0, 0}, {0.5f, 0.5f, 10}},
        {"top right", true, {0, 0, -10}, none, {10, 5, 3}, {1, 1, 13}},
        {"bottom left", true, {0, 0, -10}, none, {-10, -5, 0}, {0, 0, 10}},
        {"beyond", true, {2, 1, -10}, none, {32, 11, 0}, {2, 1.5f, 10}},
        // Perspective, 90 degrees, aspect 2: at depth 4 the view is 16 wide and 8 high.
        {"perspective corner", false, {0, 0, 0}, none, {8, 4, 4}, {1, 1, 4}},
        {"perspective left", false, {0, 0, 0}, none, {-4, 0, 4}, {0.25f, 0.5f, 4}},
        // Turned to look along +x: a point ahead on x is at the centre.
        {"turned", true, {0, 0, 0}, Quaternion::Euler(0, 90, 0), {7, 0, 0}, {0.5f, 0.5f, 7}},
    };
    for (const Case& c : cases) {
        SceneObject* o = SceneObject::Create("camera");
        o->transform()->localPosition = c.cameraAt;
        o->transform()->localRotation = c.cameraTurn;
        Camera* cam = o->AddComponent<Camera>();
        cam->orthographic = c.orthographic;
        // Both sizes are set in each case, but the expected numbers depend on orthographicSize
        // only in the orthographic ones and on fieldOfView, taken vertically, only in the
        // perspective ones.
        cam->orthographicSize = 5;
        cam->fieldOfView = 90;
        cam->aspect = 2;
        Vector3 p = cam->WorldToViewportPoint(c.world);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f) << c.what;
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f) << c.what;
        EXPECT_NEAR(p.z, c.expected.z, 1e-4f) << c.what;
    }
}

TEST_F(EffectRuntime, ChildLookupsPassInactiveBranchesBy) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject* a = SceneObject::Create("a", root->transform());
    SceneObject* a1 = SceneObject::Create("a1", a->transform());
    SceneObject* off = SceneObject::Create("off", root->transform());
    SceneObject* under = SceneObject::Create("under", off->transform());
    SceneObject* b = SceneObject::Create("b", root->transform());
    for (SceneObject* o : {root, a, a1, off, under, b}) o->AddComponent<ParticleSystem>();
    // The two ways of being off are set side by side: a disabled component on an active object is
    // still listed, while an inactive object hides its own component and those below it.
    b->GetComponent<ParticleSystem>()->setEnabled(false);
    off->SetActive(false);
    std::vector<std::string> names;
    for (ParticleSystem* ps : engine::GetComponentsInChildren<ParticleSystem>(*root))
        names.push_back(ps->sceneObject()->name());
    // The root itself comes first, then each branch to its end before the next: a1 stands before
    // b.
    EXPECT_EQ(names, (std::vector<std::string>{"root", "a", "a1", "b"})) << "a disabled component is listed";
    EXPECT_EQ(engine::GetComponentsInChildren<engine::SpriteRenderer>(*root).size(), 0u);
}

TEST_F(EffectRuntime, ParticleSystemsEmitForTheirDurationAndLiveOnForTheLifetime) {
    SceneObject* root = SceneObject::Create("burst");
    auto* ps = root->AddComponent<ParticleSystem>();
    // One burst: emission ends at 0.5 s, and particles born last live until 0.75 s.
    ps->loop = false;
    ps->duration = 0.5f;
    ps->startLifetime = 0.25f;
    auto* child = SceneObject::Create("sparks", root->transform())->AddComponent<ParticleSystem>();
    child->loop = true;
    child->startLifetime = 0.25f;
    EXPECT_FALSE(ps->IsAlive());

    ps->Play(false);
    EXPECT_TRUE(ps->isEmitting());
    EXPECT_FALSE(child->isEmitting()) << "without its children";
    ps->Play();  // emitting already: nothing restarts, the child starts
    EXPECT_TRUE(child->isEmitting());
    Step(6, 0.1);  // 0.6 s: emission over, particles left
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->IsAlive(false));
    // Now at 0.8 s, past the 0.75 s at which the last particle dies. IsAlive(false) asks about
    // this system alone; without the argument the children count too.
    Step(2, 0.1);
    EXPECT_FALSE(ps->IsAlive(false));
    EXPECT_TRUE(ps->IsAlive()) << "the looping child still emits";

    // Stop reaches the child as well. It ends emission but leaves the particles, so the pair stays
    // alive through the child's until 0.25 s have passed; three steps make 0.3 s.
    ps->Stop();
    EXPECT_FALSE(child->isEmitting());
    EXPECT_TRUE(ps->IsAlive());
    Step(3, 0.1);
    EXPECT_FALSE(ps->IsAlive());

    // Simulate: time from a restart, or on from where it stands.
    ps->Simulate(0.3f, false, true);
    EXPECT_NEAR(ps->time(), 0.3f, 1e-6f);
    EXPECT_TRUE(ps->isEmitting());
    // Without a restart the clock goes on, 0.3 + 0.3 = 0.6, which is past the 0.5 s duration, so
    // emission is over.
    ps->Simulate(0.3f, false, false);
    EXPECT_NEAR(ps->time(), 0.6f, 1e-6f);
    EXPECT_FALSE(ps->isEmitting());
}

TEST_F(EffectRuntime, AnimatorAndSkeletalStandInsRestartWhatTheyPlay) {
    SceneObject* o = SceneObject::Create("unit");
    auto* animator = o->AddComponent<engine::Animator>();
    animator->state = "attack";
    animator->stateLength = 2;
    animator->speed = 2;
    Step(5, 0.1);  // half a second at speed 2: half the 2 s state
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(1).name, "") << "one layer";
    animator->Play("idle", 0, 0);  // a state it does not have
    animator->Play("attack", 1, 0);
    // Both calls above were ignored, one for its state and one for its layer, so the running state
    // keeps its place.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
    // Playing the state that already runs is not ignored: it goes back to the start at once,
    // without a step.
    animator->Play("attack", 0, 0);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);

    SceneObject* s = SceneObject::Create("dragon");
    // Inactive first, because creation happens on activation and reads the animation list and name
    // set below.
    s->SetActive(false);
    auto* skel = s->AddComponent<engine::SkeletonAnimation>();
    skel->animations = {{"fly", 1.5f}, {"roar", 0.5f}};
    skel->animationName = "fly";
    skel->loop = true;
    s->SetActive(true);  // created: track 0 plays fly
    engine::AnimationState* state = skel->animationState();
    ASSERT_TRUE(state->GetCurrent(0));
    EXPECT_EQ(state->GetCurrent(0)->animation, "fly");
    EXPECT_EQ(state->GetCurrent(0)->duration, 1.5f);
    EXPECT_TRUE(skel->skeleton()->atSetupPose());
    // The track runs on the state's own scale: 4 * 0.1 s * 0.5 = 0.2. Advancing it also moves the
    // skeleton out of its setup pose.
    state->timeScale = 0.5f;
    Step(4, 0.1);
    EXPECT_NEAR(state->GetCurrent(0)->trackTime, 0.2f, 1e-5f);
    EXPECT_FALSE(skel->skeleton()->atSetupPose());
    EXPECT_EQ(state->SetAnimation(0, "sleep", false), nullptr);
    EXPECT_EQ(state->GetCurrent(0)->animation, "fly") << "an unknown animation changes nothing";
    // A known name replaces the track at once, with its time at 0 and the loop flag from this
    // call, not the component's loop = true.
    EXPECT_TRUE(state->SetAnimation(0, "roar", false));
    EXPECT_EQ(state->GetCurrent(0)->trackTime, 0);
    EXPECT_FALSE(state->GetCurrent(0)->loop);
    EXPECT_EQ(state->GetCurrent(1), nullptr);
    skel->skeleton()->SetToSetupPose();
    EXPECT_TRUE(skel->skeleton()->atSetupPose());
}

}  // namespace
