// The engine's random source: the generator's sequence per seed, the mappings of raw values to
// ranges at their ends, the test seam, the static reset, and Engine.Random as scripts use it.
#include "platform/engine/Random.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/StaticReset.h"
#include "platform/lua/EngineBindingsInternal.h"
#include "tests/platform/LuaTestFixture.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::Random;
using Kind = Random::Kind;

// The largest raw value a draw can have. With raw 0 it forces the two ends of a mapping: the
// highest reachable result and min.
constexpr std::uint32_t kTop = 0xFFFFFFFFu;

// Range(INT_MIN, INT_MAX) gives raw - 2^31 - 1 (INT_MIN for raw 0), so these are the generator's
// own first outputs: xoshiro128** seeded through splitmix64. They were computed apart from this
// code, by an implementation checked against the generator's published test vector.
struct Pinned {
    // The values in first are what five Range(INT_MIN, INT_MAX) calls return right after
    // InitState(seed). For seed 0 the first raw value is 0xdec9045d = 3737715805, and less
    // 2147483648 and 1 that is 1590232156.
    std::int32_t seed;
    std::vector<int> first;
};
// The tests pick rows by position: index 0 must stay seed 0 and index 1 seed 42. The first row
// also serves as the expected state of an unseeded process and of a static reset.
const std::vector<Pinned> kPinned = {
    {0, {1590232156, 436772212, 729273185, 1138844676, -594171687}},    // 0xdec9045d 0x9a089d75 ...
    {42, {-370648535, 2017721039, -2130372514, 169811621, 644604584}},  // 0x69e85a2a 0xf843fad0 ...
};

// The widest range shows nearly the whole raw value, since only raw 0 and raw 1 share a result.
// Equal lists therefore mean equal generator output, with no detail lost in the mapping.
std::vector<int> FullRangeDraws(int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(Random::Range(INT_MIN, INT_MAX));
    return out;
}

// Every draw the seam saw, answered with a fixed raw value.
struct Recorder {
    // Read again at each draw, so a test can change it after Install and the next draw already
    // uses the new value.
    std::uint32_t raw = 0;
    std::vector<Random::Draw> draws;
    // The installed source keeps a pointer to this recorder. It must stay at its address for as
    // long as the source is set and draws are made.
    void Install() {
        Random::SetSource([this](const Random::Draw& d) {
            draws.push_back(d);
            return raw;
        });
    }
};

// A double holds every int and every float exactly, so one helper serves all kinds of draw and the
// comparison needs no tolerance.
void ExpectDraw(const Random::Draw& d, Kind kind, double min, double max) {
    EXPECT_EQ(d.kind, kind);
    EXPECT_EQ(d.min, min);
    EXPECT_EQ(d.max, max);
}

class RandomTest : public jextest::EngineTest {};

TEST_F(RandomTest, FirstValuesArePinnedPerSeedAndAProcessStartsAtSeedZero) {
    // This has to come before any InitState call, because it checks the state the generator has
    // when nobody has seeded it. The loop then shows that seeding with 0 leads to the same
    // sequence.
    EXPECT_EQ(FullRangeDraws(5), kPinned[0].first) << "unseeded";
    for (const auto& p : kPinned) {
        Random::InitState(p.seed);
        EXPECT_EQ(FullRangeDraws(5), p.first) << "seed " << p.seed;
    }
}

TEST_F(RandomTest, ASeedReplaysTheSameMixedSequenceAndAnotherSeedDoesNot) {
    // Mixes integer, float and value draws, so a replay also covers the switch between them. Each
    // result fits a double exactly, which lets whole runs be compared with ==.
    auto run = [](std::int32_t seed) {
        Random::InitState(seed);
        std::vector<double> out;
        for (int i = 0; i < 200; ++i) {
            out.push_back(Random::Range(0, 6));
            out.push_back(Random::Range(-1.f, 1.f));
            out.push_back(Random::value());
        }
        return out;
    };
    // The seeds are the two ends of the int32 range, and the pair -1 and 1 below shows that a
    // seed's sign counts.
    const auto a = run(INT32_MIN);
    EXPECT_EQ(run(INT32_MIN), a);
    EXPECT_NE(run(INT32_MAX), a);
    EXPECT_NE(run(-1), run(1));
}

TEST_F(RandomTest, DrawsStayInTheirRanges) {
    Random::InitState(3);
    // The range has only five values, so 10000 draws leave practically no chance of missing one of
    // its ends. The fixed seed makes the outcome the same on each run.
    bool sawMin = false, sawTop = false;
    for (int i = 0; i < 10000; ++i) {
        int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        sawMin |= v == -2;
        // The integer max is exclusive, so 2 is the highest value of [-2, 3). The float draws
        // below may equal their max.
        sawTop |= v == 2;
        float f = Random::Range(0.25f, 0.75f);
        ASSERT_GE(f, 0.25f);
        ASSERT_LE(f, 0.75f);
        float u = Random::value();
        ASSERT_GE(u, 0.f);
        ASSERT_LE(u, 1.f);
    }
    EXPECT_TRUE(sawMin && sawTop);
}

struct IntCase {
    std::uint32_t raw;
    int min, max, expected;
};

TEST_F(RandomTest, MapIntReachesMinAndMaxMinusOneWithoutOverflow) {
    // The results follow min + floor(raw * (max - min) / 2^32). For kTop in [0, 10) that is
    // floor(9.99...) = 9, and for 0x80000000 in [-5, 5) it is -5 + 5 = 0. From INT_MIN to INT_MAX
    // the width is 2^32 - 1, which no int can hold; raw 1 still gives offset 0 there, and raw 2
    // gives 1.
    const IntCase cases[] = {
        {0, 0, 10, 0},
        {kTop, 0, 10, 9},
        {0x80000000u, -5, 5, 0},
        {0, INT_MIN, INT_MAX, INT_MIN},
        {1, INT_MIN, INT_MAX, INT_MIN},
        {2, INT_MIN, INT_MAX, INT_MIN + 1},
        {kTop, INT_MIN, INT_MAX, INT_MAX - 1},
        {kTop, INT_MIN, 0, -1},
        {kTop, -1, INT_MAX, INT_MAX - 1},
        {kTop, INT_MAX - 1, INT_MAX, INT_MAX - 1},
        {kTop, INT_MIN, INT_MIN + 1, INT_MIN},
        {kTop, -3, -2, -3},
        // An empty range gives min, whatever the raw value.
        {kTop, 5, 5, 5},
        {kTop, 5, -7, 5},
        {0, INT_MAX, INT_MIN, INT_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Random::MapInt(c.raw, c.min, c.max), c.expected)
            << "raw " << c.raw << " in [" << c.min << ", " << c.max << ")";
}

TEST_F(RandomTest, MapIntSplitsTheRawValuesEvenly) {
    // Each value k of a width-w range starts at raw ceil(k * 2^32 / w): the split is as even as
    // 2^32 values allow, and in order.
    for (std::uint64_t w : {3u, 6u, 7u, 1000u, 0xFFFFFFFFu}) {
        // Placing the range around zero lets every width fit into int bounds. Width 3 gives [-2,
        // 1), and width 2^32 - 1 gives exactly INT_MIN to INT_MAX.
        const std::int64_t min64 = -static_cast<std::int64_t>((w + 1) / 2);
        // The sum is made in 64 bits because the largest width does not fit an int; only the
        // finished bound is narrowed.
        const int min = static_cast<int>(min64), max = static_cast<int>(min64 + static_cast<std::int64_t>(w));
        // k starts at 1 because value 0 begins at raw 0, which has no raw value before it to test.
        for (std::uint64_t k : {std::uint64_t{1}, w / 2, w - 1}) {
            // Adding w - 1 before the division rounds up. For w = 3 and k = 1 the start is
            // 1431655766: times 3 that is 4294967298, just past 2^32, so it maps to 1, while
            // 1431655765 gives 4294967295 and still maps to 0. The sum stays below 2^64 even for
            // the largest w and k.
            const std::uint64_t start = (k * 0x100000000ull + w - 1) / w;
            const auto raw = static_cast<std::uint32_t>(start);
            EXPECT_EQ(Random::MapInt(raw, min, max), min + static_cast<std::int64_t>(k)) << w << " " << k;
            EXPECT_EQ(Random::MapInt(raw - 1, min, max), min + static_cast<std::int64_t>(k) - 1)
                << w << " " << k;
        }
    }
}

// Unlike an integer range, a float range includes max, so expected may equal it.
struct FloatCase {
    std::uint32_t raw;
    float min, max, expected;
};

TEST_F(RandomTest, MapFloatReachesBothBoundsExactly) {
    // The comparison below is exact, since landing one float short of a bound is what these rows
    // are there to catch. From -FLT_MAX to FLT_MAX the width is too large for a float, and
    // 16777216 and 16777218 are neighbouring floats, so rounding has no value between them to land
    // on.
    const FloatCase cases[] = {
        {0, -1.f, 1.f, -1.f},
        {kTop, -1.f, 1.f, 1.f},
        {0x80000000u, 0.f, 2.f, 1.f},
        {kTop, 0.1f, 0.3f, 0.3f},
        {0, 0.1f, 0.3f, 0.1f},
        {kTop, -FLT_MAX, FLT_MAX, FLT_MAX},
        {0, -FLT_MAX, FLT_MAX, -FLT_MAX},
        // min + (max - min) cancels to 0 here; max must still be reached.
        {kTop, -1e30f, 1e-30f, 1e-30f},
        {0, -1e-30f, 1e30f, -1e-30f},
        {kTop, 0.f, FLT_TRUE_MIN, FLT_TRUE_MIN},
        {kTop, 16777216.f, 16777218.f, 16777218.f},
        // An empty range gives min.
        {kTop, 2.5f, 2.5f, 2.5f},
        {kTop, 3.f, -1.f, 3.f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Random::MapFloat(c.raw, c.min, c.max), c.expected)
            << "raw " << c.raw << " in [" << c.min << ", " << c.max << "]";
}

TEST_F(RandomTest, MapFloatNeverLeavesItsRange) {
    // Ranges whose bounds round badly in double; the raw values nearest the ends and a sweep.
    const float ranges[][2] = {
        {0.1f, 0.3f}, {-0.7f, 1e-7f}, {1e-30f, 1e30f}, {-FLT_MAX, FLT_MAX}, {0.f, 1.f}};
    for (const auto& r : ranges) {
        // A failed ASSERT returns from this lambda only, so the sweep goes on with the next raw
        // value.
        auto check = [&](std::uint32_t raw) {
            float f = Random::MapFloat(raw, r[0], r[1]);
            ASSERT_GE(f, r[0]) << raw;
            ASSERT_LE(f, r[1]) << raw;
        };
        // Each pass checks one value from the bottom, one from the top and one from the 4096
        // values around the middle, 2^31 - 2048 to 2^31 + 2047.
        for (std::uint32_t i = 0; i < 4096; ++i) {
            check(i);
            check(kTop - i);
            check(0x80000000u - 2048 + i);
        }
        // The counter needs 64 bits: a 32-bit one would wrap after kTop and never end the loop. As
        // 65535 * 65537 = 2^32 - 1, the sweep finishes exactly on kTop.
        for (std::uint64_t raw = 0; raw <= kTop; raw += 65537) check(static_cast<std::uint32_t>(raw));
    }
}

TEST_F(RandomTest, ForcedRawValuesThroughTheSeamReachTheEnds) {
    Recorder rec;
    rec.Install();
    rec.raw = kTop;
    // The width is 6, so the top raw value gives offset 5 and 3 + 5 = 8.
    EXPECT_EQ(Random::Range(3, 9), 8);
    EXPECT_EQ(Random::Range(INT_MIN, INT_MAX), INT_MAX - 1);
    EXPECT_EQ(Random::Range(2.5f, 7.5f), 7.5f);
    EXPECT_EQ(Random::Range(-1e30f, 1e-30f), 1e-30f);
    EXPECT_EQ(Random::value(), 1.f);
    rec.raw = 0;
    EXPECT_EQ(Random::Range(3, 9), 3);
    EXPECT_EQ(Random::Range(INT_MIN, INT_MAX), INT_MIN);
    EXPECT_EQ(Random::Range(2.5f, 7.5f), 2.5f);
    EXPECT_EQ(Random::value(), 0.f);
    // Five draws at the top and four at the bottom: each call asks the source exactly once.
    EXPECT_EQ(rec.draws.size(), 9u);
}

TEST_F(RandomTest, TheSeamSeesEachDrawsKindAndRange) {
    Recorder rec;
    rec.Install();
    Random::Range(1, 4);
    Random::Range(INT_MIN, INT_MAX);
    Random::Range(-0.5f, 0.25f);
    Random::value();
    ASSERT_EQ(rec.draws.size(), 4u);
    ExpectDraw(rec.draws[0], Kind::Int, 1, 4);
    ExpectDraw(rec.draws[1], Kind::Int, INT_MIN, INT_MAX);
    ExpectDraw(rec.draws[2], Kind::Float, -0.5, 0.25);
    // value() reports the range 0 to 1 under a kind of its own, so a source can tell it from a
    // float Range(0, 1).
    ExpectDraw(rec.draws[3], Kind::Value, 0, 1);
}

TEST_F(RandomTest, AnEmptyRangeConsumesExactlyOneDrawAndGivesMin) {
    Recorder rec;
    rec.Install();
    // With the highest raw value, a result that used it would move away from min.
    rec.raw = kTop;
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, -3), 5);
    EXPECT_EQ(Random::Range(1.5f, 1.5f), 1.5f);
    EXPECT_EQ(Random::Range(2.f, -2.f), 2.f);
    ASSERT_EQ(rec.draws.size(), 4u);
    // The source sees the bounds as the caller passed them, even when max is below min.
    ExpectDraw(rec.draws[0], Kind::Int, 5, 5);
    ExpectDraw(rec.draws[1], Kind::Int, 5, -3);
    ExpectDraw(rec.draws[2], Kind::Float, 1.5, 1.5);
    ExpectDraw(rec.draws[3], Kind::Float, 2, -2);

    // The generator moves on by one as well: the next draw is the sequence's second value.
    Random::SetSource({});
    // Seeding again gives a known start. The empty ranges below use up the first and third values
    // of the sequence, so the full-range draws get the second and fourth. The place in the
    // sequence depends on the number of calls, not on their bounds.
    Random::InitState(42);
    EXPECT_EQ(Random::Range(7, 7), 7);
    EXPECT_EQ(Random::Range(INT_MIN, INT_MAX), kPinned[1].first[1]);
    EXPECT_EQ(Random::Range(1.f, 0.f), 1.f);
    EXPECT_EQ(Random::Range(INT_MIN, INT_MAX), kPinned[1].first[3]);
}

TEST_F(RandomTest, WhileASourceIsSetTheGeneratorDoesNotMoveAndAnEmptySourcePutsItBack) {
    Random::InitState(42);
    EXPECT_EQ(Random::Range(INT_MIN, INT_MAX), kPinned[1].first[0]);
    Recorder rec;
    rec.Install();
    for (int i = 0; i < 10; ++i) Random::Range(0, 100);
    Random::SetSource({});
    // The generator continues with its second value, as if the ten draws in between had not
    // happened. The outer parentheses keep the commas of the list from splitting the macro's
    // arguments.
    EXPECT_EQ(FullRangeDraws(2), (std::vector<int>{kPinned[1].first[1], kPinned[1].first[2]}));
    EXPECT_EQ(rec.draws.size(), 10u);
}

TEST_F(RandomTest, TheStaticResetReseedsWithZeroAndClearsTheSeam) {
    Random::InitState(42);
    // Moves the generator away from the start of its sequence, so the reset has a position as well
    // as a seed to undo.
    Random::Range(0, 10);
    Recorder rec;
    rec.Install();
    engine::ResetStatics();
    EXPECT_EQ(FullRangeDraws(5), kPinned[0].first);
    // The five draws above came after Install, so an empty list proves that they no longer went
    // through the recorder.
    EXPECT_TRUE(rec.draws.empty());
}

// ---- Engine.Random for scripts ----

class RandomLuaTest : public jextest::LuaTest {
  protected:
    void SetUp() override {
        // The base goes first, because the registration below needs the Lua state.
        LuaTest::SetUp();
        jexlua::RegisterEngineRandom(lua->state());
    }
};

TEST_F(RandomLuaTest, ScriptsSeedAndDrawTheSameSequenceAsNativeCode) {
    // Eval takes an expression, so the statements are wrapped in a function that is called on the
    // spot. Both bounds are Lua integers, which makes these integer draws that can be compared
    // with the native table.
    EXPECT_EQ(Eval("(function() Engine.Random.InitState(42) local t = {} "
                   "for i = 1, 5 do t[i] = Engine.Random.Range(-2147483648, 2147483647) end "
                   "return table.concat(t, ' ') end)()"),
              "-370648535 2017721039 -2130372514 169811621 644604584");
    // Native draws and script draws share one generator.
    Random::InitState(0);
    EXPECT_EQ(Random::Range(INT_MIN, INT_MAX), kPinned[0].first[0]);
    // The native draw took the first value after the seeding, so the script gets the second.
    EXPECT_EQ(Eval("Engine.Random.Range(-2147483648, 2147483647)"), std::to_string(kPinned[0].first[1]));
}

TEST_F(RandomLuaTest, RangeDrawsIntegersOnlyWhenBothBoundsAreLuaIntegers) {
    Recorder rec;
    rec.Install();
    rec.raw = kTop;
    EXPECT_EQ(Eval("Engine.Random.Range(0, 10), math.type(Engine.Random.Range(0, 10))"), "9,integer");
    // One float bound is enough to make the draw a float one, and then max itself can come out:
    // 10.0, where the integer draw stops at 9.
    EXPECT_EQ(
        Eval("Engine.Random.Range(0, 10.0), Engine.Random.Range(0.0, 10), Engine.Random.Range(0.5, 2.5)"),
        "10.0,10.0,2.5");
    // value is read like a field, yet each read makes a draw.
    EXPECT_EQ(Eval("Engine.Random.Range(4, 4), Engine.Random.Range(4.0, 4.0), Engine.Random.value"),
              "4,4.0,1.0");
    // The three Eval calls make two, three and three draws, in the order in which their arguments
    // are evaluated; the indexes below rely on that.
    ASSERT_EQ(rec.draws.size(), 8u);
    ExpectDraw(rec.draws[0], Kind::Int, 0, 10);
    ExpectDraw(rec.draws[2], Kind::Float, 0, 10);
    ExpectDraw(rec.draws[3], Kind::Float, 0, 10);
    ExpectDraw(rec.draws[4], Kind::Float, 0.5, 2.5);
    ExpectDraw(rec.draws[5], Kind::Int, 4, 4);
    ExpectDraw(rec.draws[6], Kind::Float, 4, 4);
    ExpectDraw(rec.draws[7], Kind::Value, 0, 1);
    rec.raw = 0;
    EXPECT_EQ(Eval("Engine.Random.Range(-3, 3), Engine.Random.Range(-3.0, 3.0), Engine.Random.value"),
              "-3,-3.0,0.0");
}

TEST_F(RandomLuaTest, AGameModuleReplaysItsRollsFromASeed) {
    // Written as games write them: a class-style table behind a metatable, drawing in a helper.
    lua->DoString(R"(
        Dice = {}
        Dice.__index = Dice
        function Dice.new(sides) return setmetatable({sides = sides}, Dice) end
        function Dice:roll() return Engine.Random.Range(1, self.sides + 1) end
        function Rolls(seed)
            Engine.Random.InitState(seed)
            local d, out = Dice.new(6), {}
            for i = 1, 50 do
                local r = d:roll()
                assert(math.type(r) == "integer" and r >= 1 and r <= 6, "roll " .. tostring(r))
                out[i] = r
            end
            return table.concat(out, "")
        end)");
    const std::string first = Eval("Rolls(7)");
    // A roll is a single digit from 1 to 6, because Range(1, 7) leaves out 7. Joined without a
    // separator, 50 rolls make 50 characters.
    EXPECT_EQ(first.size(), 50u);
    // Rolls seeds the generator itself, so the draws made by the first call have no effect on this
    // one.
    EXPECT_EQ(Eval("Rolls(7)"), first);
    EXPECT_NE(Eval("Rolls(8)"), first);
}

TEST_F(RandomLuaTest, WrongArgumentsAreErrorsNamingRange) {
    struct Case {
        const char* code;
        const char* expected;
    };
    // The expected text only has to occur somewhere in the message. 1 << 40 is a valid 64-bit Lua
    // integer but does not fit the engine's 32-bit int, so it must be refused and not cut short.
    const Case cases[] = {
        {"Engine.Random.Range(1)", "Range"},
        {"Engine.Random.Range(1, 2, 3)", "Range"},
        {"Engine.Random.Range('a', 2)", "bad argument #1 to 'Engine.Random.Range'"},
        {"Engine.Random.Range(0, nil)", "bad argument #2 to 'Engine.Random.Range'"},
        {"Engine.Random.Range(0, 1 << 40)", "integer out of range"},
        {"Engine.Random.InitState(1.5)", "bad argument #1 to 'Engine.Random.InitState'"},
        {"Engine.Random.InitState(1 << 40)", "integer out of range"},
        {"Engine.Random.value = 0.5", "value"},
    };
    for (const auto& c : cases) {
        const std::string err = ErrorOf(c.code);
        EXPECT_NE(err, "no error") << c.code;
        EXPECT_NE(err.find(c.expected), std::string::npos) << c.code << ": " << err;
    }
}

}  // namespace
