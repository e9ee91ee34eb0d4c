// Object, component, hash and Base64 helpers of GameUtil.
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

#include "foundation/GameUtil.h"
#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "tests/support/TestEngine.h"

using engine::SceneObject;
using jex::GameUtil;

namespace {

// Checks GameUtil through its static calls, in two groups. The tests on the EngineTest fixture
// build small scene trees, call one helper and read the effect back from the objects, while the
// plain text tests need no engine and compare strings and hashes with fixed values. Helpers that
// take a scene object differ on null: CullingMask and SetLayer throw, whereas the lookups,
// AddComponent and Instantiate give null back. Component removal is the one step here that needs a
// Step() before its effect can be seen.
class GameUtilTest : public jextest::EngineTest {};

// A component that exists for these tests only; the id tells apart several instances on one parent
// chain.
class Marker : public engine::Component {
    JEX_COMPONENT(Marker)
  public:
    int id = 0;
};
// The string is the name by which the tests below look the type up, so it must stay equal to their
// "Tests.Marker".
JEX_DEFINE_COMPONENT(Marker, engine::Component, "Tests.Marker", nullptr)

TEST_F(GameUtilTest, CullingMaskDrawsOnlyTheGivenLayers) {
    auto* cam = SceneObject::Create("cam")->AddComponent<engine::Camera>();
    // A layer number counts modulo 32: 37 - 32 = 5, so layer 37 gives the same mask as layer 5.
    // Layer 31 sets the sign bit of the 32-bit mask, which reads as INT_MIN. The two-layer form
    // joins the bits with OR, so {5, 5} still gives one bit.
    const struct {
        int layer1, layer2;  // layer2 < 0: the one-layer form
        std::int32_t mask;
    } cases[] = {
        {5, -1, 1 << 5},
        {37, -1, 1 << 5},
        {0, -1, 1},
        {31, -1, INT_MIN},
        {5, 5, 1 << 5},
        {0, 9, 1 | (1 << 9)},
        {37, 10, (1 << 5) | (1 << 10)},
    };
    // One camera serves the whole table, so each call must replace the mask; bits left from the
    // case before would fail the comparison.
    for (auto& c : cases) {
        if (c.layer2 < 0)
            GameUtil::CullingMask(cam, c.layer1);
        else
            GameUtil::CullingMask(cam, c.layer1, c.layer2);
        EXPECT_EQ(cam->cullingMask, c.mask) << c.layer1 << "," << c.layer2;
    }
    EXPECT_THROW(GameUtil::CullingMask(nullptr, 5), std::invalid_argument);
    EXPECT_THROW(GameUtil::CullingMask(nullptr, 5, 6), std::invalid_argument);
}

TEST_F(GameUtilTest, SetLayerReachesTheDeepestDescendant) {
    auto* a = SceneObject::Create("a");
    auto* b = SceneObject::Create("b", a->transform());
    auto* c = SceneObject::Create("c", b->transform());
    auto* d = SceneObject::Create("d", c->transform());
    auto* b2 = SceneObject::Create("b2", a->transform());
    auto* other = SceneObject::Create("other");
    // The tree is four levels deep with a second branch at b2, so a helper that stopped at direct
    // children, or followed one branch only, would leave some object off layer 8. The separate
    // root "other" must keep layer 0.
    GameUtil::SetLayer(a->transform(), GameUtil::HideLayer);
    for (auto* o : {a, b, c, d, b2}) EXPECT_EQ(o->layer, 8) << o->name();
    EXPECT_EQ(other->layer, 0);
    EXPECT_THROW(GameUtil::SetLayer(nullptr, 5), std::invalid_argument);
}

TEST_F(GameUtilTest, FindInParentsLooksAtTheObjectFirst) {
    auto* root = SceneObject::Create("root");
    auto* mid = SceneObject::Create("mid", root->transform());
    auto* leaf = SceneObject::Create("leaf", mid->transform());
    root->AddComponent<Marker>()->id = 1;
    // Markers are added from the root downwards while the search starts at the leaf each time. The
    // answer moves from 1 to 2 to 3, which shows that the nearest object wins and that the start
    // object itself counts.
    EXPECT_EQ(GameUtil::FindInParents<Marker>(leaf)->id, 1);
    mid->AddComponent<Marker>()->id = 2;
    EXPECT_EQ(GameUtil::FindInParents<Marker>(leaf)->id, 2);
    leaf->AddComponent<Marker>()->id = 3;
    EXPECT_EQ(GameUtil::FindInParents<Marker>(leaf)->id, 3);

    auto* lone = SceneObject::Create("lone");
    EXPECT_EQ(GameUtil::FindInParents<Marker>(lone), nullptr);
    // A null start object is an ordinary miss, not an error.
    EXPECT_EQ(GameUtil::FindInParents(nullptr, Marker::StaticType()), nullptr);
}

TEST_F(GameUtilTest, ComponentsByTypeName) {
    Marker::StaticType();
    auto* o = SceneObject::Create("o");
    EXPECT_EQ(GameUtil::GetType("Tests.Marker"), Marker::StaticType());
    EXPECT_EQ(GameUtil::GetType(""), nullptr);
    EXPECT_EQ(GameUtil::GetType("No.Such"), nullptr);
    // The type is known but the object has none yet, so the lookup gives null and does not add
    // one.
    EXPECT_EQ(GameUtil::GetComponent(o, "Tests.Marker"), nullptr);

    auto* added = GameUtil::AddComponent(o, "Tests.Marker");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(GameUtil::GetComponent(o, "Tests.Marker"), added);
    // Adding a type the object has already gives the one it has.
    EXPECT_EQ(GameUtil::AddComponent(o, Marker::StaticType()), added);
    EXPECT_EQ(GameUtil::AddComponent(o, "Tests.Marker"), added);
    // Three adds, two by name and one by type, must leave a single component on the object.
    EXPECT_EQ(o->GetComponents<Marker>().size(), 1u);

    // An unknown name throws only when there is an object to add to. The next line passes the same
    // name with a null object and gets null, so the object is tested before the name is judged.
    EXPECT_THROW(GameUtil::AddComponent(o, "No.Such"), std::invalid_argument);
    EXPECT_EQ(GameUtil::AddComponent(nullptr, "No.Such"), nullptr);
    EXPECT_EQ(GameUtil::GetComponent(nullptr, Marker::StaticType()), nullptr);

    GameUtil::RemoveComponent(o, "Tests.Marker");
    EXPECT_NE(GameUtil::GetComponent(o, "Tests.Marker"), nullptr);  // deferred to the end of the frame
    Step();
    EXPECT_EQ(GameUtil::GetComponent(o, "Tests.Marker"), nullptr);
    // Nothing is compared here; the test fails if the call on a null object throws.
    GameUtil::RemoveComponent(nullptr, "Tests.Marker");
}

TEST_F(GameUtilTest, FindChildAndInstantiate) {
    auto* a = SceneObject::Create("a");
    auto* b = SceneObject::Create("b", a->transform());
    SceneObject::Create("c", b->transform());
    // The path is relative to the given transform and steps down one child name per slash, so
    // "b/c" is the grandchild.
    EXPECT_EQ(GameUtil::FindChild(a->transform(), "b/c")->sceneObject()->name(), "c");
    EXPECT_EQ(GameUtil::FindChild(a->transform(), "x"), nullptr);
    EXPECT_EQ(GameUtil::FindChild(nullptr, "b"), nullptr);
    EXPECT_EQ(GameUtil::Instantiate(nullptr), nullptr);
    auto* copy = GameUtil::Instantiate(a);
    ASSERT_NE(copy, nullptr);
    // Finding "b/c" below the copy shows that the whole tree was cloned and not just its root.
    EXPECT_NE(copy->transform()->Find("b/c"), nullptr);
}

TEST(GameUtilText, Md5) {
    // The digest is written as 32 lower-case hex digits, two for each of its 16 bytes.
    const struct {
        const char* in;
        const char* want;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"x15", "0e39f3f6373d84e769136923b2a7cef5"},   // first byte below 16 keeps its "0"
        {"中文", "a7bac2239fcdcb3a067903d8077c4a07"},  // the UTF-8 bytes
    };
    for (auto& c : cases) EXPECT_EQ(GameUtil::md5(c.in), c.want) << c.in;
}

TEST(GameUtilText, Base64RoundTrip) {
    // The two characters take three UTF-8 bytes each. Six bytes make exactly eight Base64
    // characters, so no "=" is needed.
    EXPECT_EQ(GameUtil::Base64Encode("中文"), "5Lit5paH");
    EXPECT_EQ(GameUtil::Base64Decode("5Lit5paH"), "中文");
    // Lengths 0 to 4 pass through each padding case: "a" ends in two "=", "ab" in one, "abc" in
    // none, and "abcd" starts over with two.
    for (std::string t : {"", "a", "ab", "abc", "abcd", "游戏服务器 ok", "emoji 😀 +/="})
        EXPECT_EQ(GameUtil::Base64Decode(GameUtil::Base64Encode(t)), t) << t;
}

TEST(GameUtilText, Base64DecodeRefusesMalformedText) {
    // Each text breaks a different rule: characters outside the alphabet, a length that is no
    // multiple of four, one symbol (6 bits) where a byte needs 8, a bad character in a text of the
    // right length, and padding at the front.
    for (const char* bad : {"not base64!", "abc", "a===", "5Lit5pa*", "=abc"})
        EXPECT_THROW(GameUtil::Base64Decode(bad), std::invalid_argument) << bad;
}

// The hash is returned as a signed 32-bit number. The empty text gives the FNV-1a start value
// 0x811c9dc5, whose top bit is set, so the result is negative and the expected constants need the
// cast.
TEST(GameUtilText, StringToHashIsStable) {
    // FNV-1a: the values are fixed across runs and builds.
    EXPECT_EQ(GameUtil::StringToHash(""), static_cast<std::int32_t>(0x811c9dc5u));
    EXPECT_EQ(GameUtil::StringToHash("a"), static_cast<std::int32_t>(0xe40c292cu));
    // Only the characters count, not whether they come from a literal or a string joined at run
    // time; pool keys are built by such joining.
    EXPECT_EQ(GameUtil::StringToHash("a_b_c"), GameUtil::StringToHash(std::string("a_b") + "_c"));
    EXPECT_NE(GameUtil::StringToHash("a_b_c"), GameUtil::StringToHash("a_b_d"));
}

TEST_F(GameUtilTest, FlagsAndDerivedProperties) {
    GameUtil::SetIsBattleDebug(true);
    EXPECT_FALSE(GameUtil::isBattleDebug());

    const struct {
        engine::NetworkReachability reach;
        bool wifi;
    } cases[] = {
        {engine::NetworkReachability::ReachableViaLocalAreaNetwork, true},
        {engine::NetworkReachability::ReachableViaCarrierDataNetwork, false},
        {engine::NetworkReachability::NotReachable, false},
    };
    // The same process sees three network states in turn, so isWifi must ask for the current state
    // on each call and not keep its first answer.
    for (auto& c : cases) {
        engine::Application::SetInternetReachability(c.reach);
        EXPECT_EQ(GameUtil::isWifi(), c.wifi);
    }
    EXPECT_EQ(GameUtil::CurrentPlatform(), "Android");
    std::string key = GameUtil::assetbundleKey();
    // Only the form of the key is checked here: six characters, each a lower-case letter or a
    // digit.
    EXPECT_EQ(key.size(), 6u);
    for (char ch : key) EXPECT_TRUE((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9')) << key;
}

}  // namespace
