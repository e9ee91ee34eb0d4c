// Grid<T>, Vector2Int, RectInt, the direction tables with the arc test, and RandomX's draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <unordered_set>
#include <vector>

#include "dungeon/Direction.h"
#include "dungeon/Grid.h"
#include "dungeon/RandomX.h"
#include "dungeon/RectInt.h"
#include "dungeon/TileType.h"
#include "tests/dungeon/ScriptedDraws.h"
#include "tests/support/TestEngine.h"

namespace {

using jex::Direction;
using jex::Grid;
using jex::RectInt;
using jex::TileType;
using jex::Vector2Int;

// Pins down the edge behaviour that floor generation and path finding build on: unset or refused
// sizes, cells outside the grid, inclusive rectangle edges and 32-bit wrap-around. The tests are
// independent and each makes its own values. Grid tests go through SetSize first and then compare
// single cells, the whole row-by-row content and Count. The random test replaces the engine's
// draws with a scripted sequence, so there the order of calls matters.
class GridTypesTest : public jextest::EngineTest {};

TEST_F(GridTypesTest, NewGridHasNoCells) {
    Grid<TileType> g;
    EXPECT_EQ(g.SizeX(), -1);
    EXPECT_EQ(g.SizeY(), -1);
    EXPECT_EQ(g.Count(), 0);
    EXPECT_EQ(g.GetItem(0, 0), TileType::Empty);
    EXPECT_FALSE(g.Validate(0, 0));
    g.SetItem(0, 0, TileType::Wall);  // dropped
    g.Clear();
    EXPECT_TRUE(g.GetEnumerator().empty());
    try {
        // Validate just answers false for the same cell, but IsInBounds raises, so a caller must
        // set a size before asking it.
        g.IsInBounds(0, 0);
        FAIL() << "IsInBounds on a grid without cells did not raise";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Size has not been set");
    }
}

TEST_F(GridTypesTest, SetSizeFillsCountsAndKeepsCellsOfTheSameSize) {
    Grid<TileType> g;
    g.SetSize(3, 2, TileType::Wall);
    EXPECT_EQ(g.GetEnumerator(), std::vector<TileType>(6, TileType::Wall));
    // Count is the number of cells that differ from the current default, so a freshly filled grid
    // has 0.
    EXPECT_EQ(g.Count(), 0);
    g.SetItem(1, 1, TileType::Floor);
    EXPECT_EQ(g.Count(), 1);
    // The index is x + y * width, here 1 + 1 * 3 = 4, and matches the order of GetEnumerator.
    EXPECT_EQ(g.GetEnumerator()[g.CoordToIndex(1, 1)], TileType::Floor);
    // Same size, another default: no cell changes, so the old default's cells now count.
    g.SetSize(3, 2, TileType::Floor);
    EXPECT_EQ(g.GetItem(0, 0), TileType::Wall);
    EXPECT_EQ(g.Count(), 5);
    // Clear fills with the default now in force, so the five Wall cells become Floor.
    g.Clear();
    EXPECT_EQ(g.Count(), 0);
    EXPECT_EQ(g.GetItem(2, 1), TileType::Floor);
}

TEST_F(GridTypesTest, ResizingKeepsTheOverlapAtItsCoordinates) {
    Grid<TileType> g;
    g.SetSize(2, 2, TileType::Empty);
    g.SetItem(0, 0, TileType::Wall);
    g.SetItem(1, 0, TileType::Floor);
    g.SetItem(0, 1, TileType::Door);
    g.SetItem(1, 1, TileType::Item);
    // Growing moves cells in storage: the Door at (0,1) goes from index 2 at width 2 to index 3 at
    // width 3. New cells take the new default.
    g.SetSize(3, 3, TileType::Hall);
    const std::vector<TileType> grown = {TileType::Wall, TileType::Floor, TileType::Hall,
                                         TileType::Door, TileType::Item,  TileType::Hall,
                                         TileType::Hall, TileType::Hall,  TileType::Hall};
    EXPECT_EQ(g.GetEnumerator(), grown);
    // Keeps column 0 of the first two rows. No cell is added, so the new default appears nowhere.
    g.SetSize(1, 2, TileType::Empty);
    EXPECT_EQ(g.GetEnumerator(), (std::vector<TileType>{TileType::Wall, TileType::Door}));
}

TEST_F(GridTypesTest, BadSizesRaiseAfterTheDefaultAndOversizeBeforeAnything) {
    Grid<TileType> g;
    g.SetSize(2, 2, TileType::Wall);
    struct Case {
        int x, y;
        const char* message;
    };
    // The last case has both sides bad and shows that x is checked before y.
    for (const Case& c : {Case{0, 5, "Size x is less than 1"}, Case{5, 0, "Size y is less than 1"},
                          Case{-3, -3, "Size x is less than 1"}}) {
        // Puts the default back to Wall, so that finding Floor below proves the refused call
        // itself replaced it.
        g.SetSize(2, 2, TileType::Wall);
        try {
            g.SetSize(c.x, c.y, TileType::Floor);
            ADD_FAILURE() << c.x << " x " << c.y << " did not raise";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(g.SizeX(), 2);
        EXPECT_EQ(g.Default(), TileType::Floor) << "the default is replaced before the size is checked";
    }
    // 65,536 x 65,537 wraps to 65,536 cells in 32 bits: refused whole, the default included.
    g.SetSize(2, 2, TileType::Wall);
    // 4097 x 4096 is one column more than the largest size accepted below, 4096 x 4096 or
    // 16,777,216 cells, so the two calls fix the limit from both sides.
    for (auto [x, y] : {std::pair{65536, 65537}, std::pair{INT_MAX, INT_MAX}, std::pair{4097, 4096}}) {
        EXPECT_THROW(g.SetSize(x, y, TileType::Floor), std::length_error) << x << " x " << y;
        EXPECT_EQ(g.Default(), TileType::Wall);
        EXPECT_EQ(g.SizeX(), 2);
    }
    EXPECT_NO_THROW(g.SetSize(4096, 4096, TileType::Floor));
    EXPECT_EQ(g.GetItem(4095, 4095), TileType::Floor);
}

TEST_F(GridTypesTest, OutsideCellsReadTheDefaultAndIgnoreWrites) {
    Grid<TileType> g;
    g.SetSize(4, 3, TileType::Wall);
    for (auto [x, y] : {std::pair{-1, 0}, std::pair{4, 0}, std::pair{0, 3}, std::pair{0, -1},
                        std::pair{INT_MIN, INT_MAX}}) {
        EXPECT_EQ(g.GetItem(x, y), TileType::Wall);
        g.SetItem(x, y, TileType::Floor);
        EXPECT_FALSE(g.IsInBounds(x, y));
    }
    // Had an outside write landed in some cell, that cell would now be Floor and count as
    // different from Wall.
    EXPECT_EQ(g.Count(), 0);
    EXPECT_TRUE(g.IsInBounds(3, 2));
    // Unchecked and wrapping: no signed overflow for any pair.
    EXPECT_EQ(g.CoordToIndex(INT_MAX, INT_MAX), static_cast<std::int32_t>(0x7FFFFFFFu + 0x7FFFFFFFu * 4u));
}

TEST_F(GridTypesTest, PointsCompareAndHashByValueAndWrap) {
    Vector2Int a(2, 3), b(2, 3);
    EXPECT_TRUE(a.Equals(b));
    // x * 397 xor y: 2 * 397 = 794, and 794 xor 3 = 793.
    EXPECT_EQ(a.GetHashCode(), 793);
    EXPECT_EQ(Vector2Int(3, -1).ToString(), "(3, -1)");
    EXPECT_TRUE(jex::op_Equality(std::nullopt, std::nullopt));
    EXPECT_FALSE(jex::op_Equality(a, std::nullopt));
    EXPECT_TRUE(jex::op_Equality(a, b));
    std::vector<Vector2Int> list{{1, 1}, a, {5, 5}, b};
    list.erase(std::find(list.begin(), list.end(), b));  // the first equal entry goes
    EXPECT_EQ(list, (std::vector<Vector2Int>{{1, 1}, {5, 5}, {2, 3}}));
    // Lookup by an equal but separate point needs std::hash and == to agree; a hash that differed
    // for equal points would lose entries.
    std::unordered_set<Vector2Int> set{a};
    EXPECT_TRUE(set.count(Vector2Int(2, 3)));
    EXPECT_EQ(a + Vector2Int(1, -4), Vector2Int(3, -1));
    EXPECT_EQ(a - Vector2Int(1, -4), Vector2Int(1, 7));
    EXPECT_EQ(a * -2, Vector2Int(-4, -6));
    // Outside values wrap as 32-bit arithmetic does (UBSan would report signed overflow).
    EXPECT_EQ(Vector2Int(INT_MAX, INT_MIN) + Vector2Int(1, -1), Vector2Int(INT_MIN, INT_MAX));
    EXPECT_EQ(Vector2Int(INT_MIN, 0) - Vector2Int(1, 0), Vector2Int(INT_MAX, 0));
    EXPECT_EQ(Vector2Int(INT_MAX, 2) * 2, Vector2Int(-2, 4));
    // With y at 0 the xor changes nothing, and the product wraps to 2147483648 - 397 = 2147483251.
    EXPECT_EQ(Vector2Int(INT_MAX, 0).GetHashCode(), static_cast<std::int32_t>(0x7FFFFFFFu * 397u));
    auto v = Vector2Int(-2, 5).ToVector2();
    EXPECT_EQ(v.x, -2.f);
    EXPECT_EQ(v.y, 5.f);
}

TEST_F(GridTypesTest, RectanglesCountTheirFarEdges) {
    RectInt r(3, 3, 5, 5);
    // Right is x plus width, 3 + 5 = 8, and counts as inside. A width of 5 thus covers columns 3
    // to 8, and rectangles that share just an edge intersect; code placing rooms gets at least one
    // free column or row between them from this.
    EXPECT_EQ(r.Right(), 8);
    EXPECT_EQ(r.Bottom(), 8);
    EXPECT_TRUE(r.IntersectsWith(RectInt(8, 3, 5, 5)));   // side by side
    EXPECT_FALSE(r.IntersectsWith(RectInt(9, 3, 5, 5)));  // one free column between
    EXPECT_TRUE(r.IntersectsWith(RectInt(3, 8, 5, 5)));
    EXPECT_FALSE(r.IntersectsWith(RectInt(3, 9, 5, 5)));
    EXPECT_FALSE(RectInt(9, 3, 5, 5).IntersectsWith(r));
    EXPECT_TRUE(r.Contains(8, 8));
    EXPECT_TRUE(r.Contains(Vector2Int(3, 3)));
    EXPECT_FALSE(r.Contains(9, 8));
    EXPECT_FALSE(r.Contains(2, 3));
}

TEST_F(GridTypesTest, ArcTest) {
    using V = std::vector<Vector2Int>;
    struct Case {
        V dirs;
        bool pass;
    };
    // A set passes when it has at least two directions and they form one unbroken run around the
    // ring of eight. Numbering the ring from (0,-1) as 0 to (-1,-1) as 7, {0, 1, 2} passes, {0, 2}
    // has a gap, and {0, 1, 4, 5} is two runs. Positions 7 and 0 are neighbours, so the run may
    // cross the end of the table.
    const std::vector<Case> cases = {
        {{}, false},
        {{{0, -1}}, false},
        {{{0, -1}, {1, -1}, {1, 0}}, true},
        {{{0, -1}, {0, 1}}, false},
        {{{0, -1}, {1, 0}}, false},
        {{{0, -1}, {1, -1}, {-1, -1}}, true},  // across the wrap: -1, 0, 1
        {{{-1, 0}, {-1, -1}}, true},
        {{{1, 1}, {0, 1}, {-1, 1}}, true},
        {{{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}, true},
        {{{0, -1}, {1, -1}, {0, 1}, {-1, 1}}, false},
        {{{0, -1}, {2, 2}}, false},  // not on the ring
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Direction::ByPass(c.dirs), c.pass)
            << ::testing::PrintToString(c.dirs.size()) << " directions";
    }
    // Code that picks a direction by index depends on the order of these tables, so moving an
    // entry changes results even if the set stays the same.
    EXPECT_EQ(Direction::CARDINAL[0], Vector2Int(-1, 0));
    EXPECT_EQ(Direction::ALL[7], Vector2Int(-1, -1));
    EXPECT_EQ(Direction::INTERCARDINAL[3], Vector2Int(1, 1));
}

TEST_F(GridTypesTest, RandomXMakesOneDrawPerCallOfItsKindAndRange) {
    jextest::ScriptedDraws draws;
    // Listed in the order of the calls below. The argument's type picks the kind of draw: Next(4)
    // asks for an integer, Next(2.5f) for a float. An integer draw's upper bound is excluded,
    // while a float draw may return its upper bound, as the 2.5 does.
    draws.Int(2, 9, 7).Int(0, 4, 3).Float(0, 2.5f, 2.5f).Float(-1, 1, -1).Int(0, 3, 2).Int(0, 2, 0);
    jex::RandomX r;
    EXPECT_EQ(r.Next(2, 9), 7);
    EXPECT_EQ(r.Next(4), 3);
    EXPECT_EQ(r.Next(2.5f), 2.5f);
    EXPECT_EQ(r.Next(-1.f, 1.f), -1.f);
    const std::vector<char> values{'a', 'b', 'c'};
    // Three values ask for a draw from 0 up to but not including 3; the scripted 2 picks the last
    // one.
    EXPECT_EQ(r.Next(values), 'c');
    const std::array<int, 2> arr{10, 20};
    EXPECT_EQ(r.Next(std::span<const int>(arr)), 10);
    EXPECT_EQ(draws.pending(), 0u);
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(draws.mismatches().empty()) << draws.mismatches().front();
    EXPECT_EQ(draws.seen().size(), 6u);
}

}  // namespace
