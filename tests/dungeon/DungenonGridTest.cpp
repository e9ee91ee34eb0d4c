// The dungeon grid's pools: which cells each picker hands out, from which pool, with which draws,
// and how writing a cell withdraws it.
#include <gtest/gtest.h>

#include <algorithm>

#include "dungeon/DungenonGrid.h"
#include "tests/dungeon/FloorText.h"
#include "tests/dungeon/ScriptedDraws.h"
#include "tests/support/TestEngine.h"

namespace {

using jex::DungenonGrid;
using jex::HPVectorContainer;
using jex::TileType;
using jex::Vector2Int;
using jextest::IntDraw;
using jextest::ScriptedDraws;
using V = std::vector<Vector2Int>;

class DungenonGridTest : public jextest::EngineTest {
  protected:
    // A floor as a random-level floor leaves it: box pools from `pools`, fresh monster pools and the
    // free cells of the inside.
    void Floor(const std::vector<std::string>& rows, const std::vector<V>& pools) {
        jextest::Draw(g, rows);
        std::vector<HPVectorContainer> collect(pools.size());
        for (std::size_t i = 0; i < pools.size(); ++i) collect[i].Add(pools[i]);
        g.UpdateBoxSlotsWaitingFor(&collect);
        g.UpdateEmptySlots();
    }
    static bool Has(const V& v, Vector2Int p) { return std::find(v.begin(), v.end(), p) != v.end(); }

    DungenonGrid g;
};

const std::vector<std::string> kRooms = {
    "#########",  //
    "#.......#",  //
    "#.#####.#",  //
    "#.#...#.#",  //
    "#...#...#",  //
    "#########",
};

TEST_F(DungenonGridTest, NewGridHasNoPools) {
    EXPECT_FALSE(g.BoxSlots());
    EXPECT_FALSE(g.MonsterSlots());
    EXPECT_EQ(g.EmptySlots().Count(), 0);
    EXPECT_FALSE(g.IsSquare());
    EXPECT_EQ(DungenonGrid::IsVectorContains(g.BoxSlots(), {1, 1}), -1);
    EXPECT_FALSE(g.RandomMonsterSlot());
    EXPECT_FALSE(g.RandomTeleportSlot());
    EXPECT_FALSE(g.RandomOneEmptySlot());
    EXPECT_FALSE(g.RandomPassableSlot());
    g.SetSquare(true);
    ASSERT_TRUE(g.MonsterSlots());
    EXPECT_EQ(g.MonsterSlots()->size(), 4u);
}

TEST_F(DungenonGridTest, BoxCellsComeFromTheFirstPoolThatHasAnyAndFeedTheMonsterPool) {
    Floor(kRooms, {{{3, 3}, {5, 3}}, {{1, 1}, {7, 1}, {1, 4}}, {}, {}});
    ScriptedDraws draws;
    draws.Int(0, 2, 1).Int(0, 1, 0);
    V got = g.RandomBoxSlots(3, 1);
    EXPECT_EQ(got, (V{{5, 3}, {3, 3}}));  // only pool 0, although pool 1 has more
    EXPECT_TRUE(draws.mismatches().empty());
    const auto& pool0 = (*g.BoxSlots())[0];
    EXPECT_EQ(pool0.Count(), 0);
    EXPECT_EQ(pool0.WaitforDeletePool(), (V{{5, 3}, {3, 3}}));
    // (5,3)'s open sides: (4,3) left... and (5,4) below; (3,3)'s: (4,3) right, (3,4) below.
    const auto& monsters = (*g.MonsterSlots())[1];
    EXPECT_EQ(monsters.DataPool(), (V{{4, 3}, {5, 4}, {4, 3}, {3, 4}}));
    for (auto p : monsters.DataPool()) EXPECT_FALSE(g.EmptySlots().Contains(p));
    auto m = g.RandomMonsterSlot();
    ASSERT_TRUE(m);
    EXPECT_TRUE(Has({{4, 3}, {5, 4}, {3, 4}}, *m));
}

TEST_F(DungenonGridTest, LevelThreeMakesNoMonsterCellsAndFallsBackToFreeCells) {
    Floor(kRooms, {{}, {}, {}, {}});
    const int free = g.EmptySlots().Count();
    ScriptedDraws draws;
    draws.Int(0, free, 0).Int(0, free - 1, 0);
    V got = g.RandomBoxSlots(2, 3);
    EXPECT_EQ(got, (V{{1, 1}, {1, 2}}));  // free cells in column order
    EXPECT_TRUE(draws.mismatches().empty());
    for (auto& p : *g.MonsterSlots()) EXPECT_EQ(p.Count(), 0);
}

TEST_F(DungenonGridTest, WithoutBoxCellsOtherLevelsLookForPassableCells) {
    Floor({"#####", "#...#", "#...#", "#...#", "#####"}, {{}, {}, {}, {}});
    ScriptedDraws draws;
    draws.Int(0, 9, 4);  // free cells column by column: index 4 is the middle
    EXPECT_EQ(g.RandomBoxSlots(1, 0), (V{{2, 2}}));
    EXPECT_TRUE(draws.mismatches().empty());
    EXPECT_EQ((*g.MonsterSlots())[0].DataPool(), (V{{1, 2}, {2, 1}, {3, 2}, {2, 3}}));
    EXPECT_EQ(g.EmptySlots().DataPool(), (V{{1, 1}, {1, 3}, {3, 1}, {3, 3}}));
    EXPECT_TRUE(g.EmptySlots().WaitforDeletePool().empty());
}

TEST_F(DungenonGridTest, NothingToHandOutGivesEmptyArrays) {
    Floor({"###", "###", "###"}, {{}, {}, {}, {}});
    ScriptedDraws draws;
    EXPECT_TRUE(g.RandomBoxSlots(0, 0).empty());
    EXPECT_TRUE(g.RandomBoxSlots(5, 0).empty());
    EXPECT_TRUE(g.RandomBoxSlots(5, 3).empty());
    EXPECT_TRUE(g.RandomBoxSlots(-2, 1).empty());
    EXPECT_TRUE(draws.seen().empty());
}

TEST_F(DungenonGridTest, ALevelWithoutAMonsterPoolRaisesBeforeAnyDraw) {
    Floor(kRooms, {{{3, 3}}, {}, {}, {}});
    ScriptedDraws draws;
    EXPECT_THROW(g.RandomBoxSlots(1, 4), std::out_of_range);
    EXPECT_THROW(g.RandomBoxSlots(1, -1), std::out_of_range);
    EXPECT_TRUE(draws.seen().empty());
    EXPECT_EQ((*g.BoxSlots())[0].Count(), 1);
    // The same for the passable-cell road.
    Floor(kRooms, {{}, {}, {}, {}});
    EXPECT_THROW(g.RandomBoxSlots(1, 7), std::out_of_range);
    EXPECT_TRUE(draws.seen().empty());
    // In square mode the level plays no part.
    g.SetSquare(true);
    EXPECT_NO_THROW(g.RandomBoxSlots(1, 7));
}

TEST_F(DungenonGridTest, SquareLatticeDrawsARowParityThenOnePerRowAndHandsOutInOrder) {
    jextest::Draw(g, {"##########", "#........#", "#........#", "#........#", "#........#", "#........#",
                      "#........#", "##########"});
    EXPECT_THROW(g.UpdateBoxSlotsWaitingFor(nullptr), std::invalid_argument);
    EXPECT_FALSE(g.BoxSlots());
    g.SetSquare(true);
    ScriptedDraws draws;
    // y0 = 3: rows 3, 1, then 5. Columns: row 3 from 4, row 1 from 1, row 5 from 8.
    draws.Int(1, 7, 3).Int(1, 9, 4).Int(1, 9, 1).Int(1, 9, 8);
    g.UpdateBoxSlotsWaitingFor(nullptr);
    EXPECT_TRUE(draws.mismatches().empty());
    EXPECT_EQ(draws.pending(), 0u);
    ASSERT_EQ(g.BoxSlots()->size(), 1u);
    EXPECT_EQ(
        (*g.BoxSlots())[0].DataPool(),
        (V{{4, 3}, {2, 3}, {6, 3}, {8, 3}, {1, 1}, {3, 1}, {5, 1}, {7, 1}, {8, 5}, {6, 5}, {4, 5}, {2, 5}}));
    g.UpdateEmptySlots();
    EXPECT_EQ(g.RandomBoxSlots(3, 0), (V{{4, 3}, {2, 3}, {6, 3}}));
    EXPECT_EQ(draws.seen().size(), 4u);  // first in line: no draws
    for (auto& p : *g.MonsterSlots()) EXPECT_EQ(p.Count(), 0);
}

TEST_F(DungenonGridTest, PassableCellsKeepTheirNeighboursConnected) {
    // (2,1) corridor, (1,3) dead end, (5,1) corridor corner with rock on its diagonal, the open
    // block's inside (8,2) and its edge (8,1).
    jextest::Draw(g, {"###########",  //
                      "#.....#...#",  //
                      "###.#.#...#",  //
                      "#.....#...#",  //
                      "###########"});
    g.UpdateEmptySlots();
    struct Case {
        Vector2Int p;
        bool ok;
    };
    for (const Case& c : {Case{{2, 1}, false}, Case{{1, 3}, false}, Case{{5, 1}, false}, Case{{8, 2}, true},
                          Case{{8, 1}, true}, Case{{3, 2}, false}}) {
        DungenonGrid one;
        jextest::Draw(one, jextest::Picture(g));
        std::vector<HPVectorContainer> none;
        one.UpdateBoxSlotsWaitingFor(&none);
        // A free-cell pool holding only this cell: every other open cell is written to Floor again,
        // which withdraws it.
        one.UpdateEmptySlots();
        for (int y = 1; y < 4; ++y)
            for (int x = 1; x < 10; ++x)
                if (!(Vector2Int(x, y) == c.p) && one.GetItem(x, y) == TileType::Floor)
                    one.SetItem(x, y, TileType::Floor);
        ASSERT_EQ(one.EmptySlots().Count(), 1);
        auto got = one.RandomPassableSlot();
        EXPECT_EQ(got.has_value(), c.ok) << c.p.ToString();
        // Answered cells leave for good; rejected ones are back on offer.
        EXPECT_EQ(one.EmptySlots().Count(), c.ok ? 0 : 1) << c.p.ToString();
        EXPECT_TRUE(one.EmptySlots().WaitforDeletePool().empty());
    }
}

TEST_F(DungenonGridTest, RejectedCellsReturnToTheEndInRejectionOrder) {
    jextest::Draw(g, {"#######", "#.....#", "#######"});  // a one-wide corridor: nothing qualifies
    g.UpdateEmptySlots();
    ScriptedDraws draws;
    draws.Int(0, 5, 2).Int(0, 4, 0).Int(0, 3, 2).Int(0, 2, 1).Int(0, 1, 0);
    EXPECT_FALSE(g.RandomPassableSlot());
    EXPECT_TRUE(draws.mismatches().empty());
    EXPECT_EQ(g.EmptySlots().DataPool(), (V{{3, 1}, {1, 1}, {5, 1}, {4, 1}, {2, 1}}));
    EXPECT_FALSE(g.RandomTeleportSlot());
}

TEST_F(DungenonGridTest, WritingACellWithdrawsIt) {
    Floor(kRooms, {{{3, 3}, {5, 3}}, {{1, 1}, {7, 1}}, {{3, 4}}, {}});
    ScriptedDraws draws;
    draws.Int(0, 2, 0);
    ASSERT_EQ(g.RandomBoxSlots(1, 0), (V{{3, 3}}));
    // Item over the handed-out cell drops it from the waiting list, nowhere else.
    g.SetItem(3, 3, TileType::Item);
    EXPECT_TRUE((*g.BoxSlots())[0].WaitforDeletePool().empty());
    EXPECT_EQ((*g.BoxSlots())[0].DataPool(), (V{{5, 3}}));
    // (3,3)'s open neighbours went to monster pool 0: (4,3) and (3,4). Floor over (4,3), which is on
    // offer, takes it out of the monster pool and leaves the free pool as it was (not there).
    EXPECT_EQ((*g.MonsterSlots())[0].DataPool(), (V{{4, 3}, {3, 4}}));
    g.SetItem(4, 3, TileType::Floor);
    EXPECT_EQ((*g.MonsterSlots())[0].DataPool(), (V{{3, 4}}));
    // A cell on offer in a box pool and in the free pool: one entry of each goes.
    EXPECT_TRUE(g.EmptySlots().Contains({1, 1}));
    g.SetItem(1, 1, TileType::Floor);
    EXPECT_FALSE(g.EmptySlots().Contains({1, 1}));
    EXPECT_EQ((*g.BoxSlots())[1].DataPool(), (V{{7, 1}}));
    // StairsDown over a floor cell on offer in a box pool.
    g.SetItem(5, 3, TileType::StairsDown);
    EXPECT_EQ((*g.BoxSlots())[0].Count(), 0);
    // Writes never add: Floor over a wall stays out of every pool.
    g.SetItem(2, 2, TileType::Floor);
    EXPECT_EQ(DungenonGrid::IsVectorContains(g.BoxSlots(), {2, 2}), -1);
    EXPECT_FALSE(g.EmptySlots().Contains({2, 2}));
    EXPECT_EQ(DungenonGrid::IsVectorContains(g.BoxSlots(), {3, 4}), 2);
}

TEST_F(DungenonGridTest, FreeAndTeleportCellsLeaveTheirPools) {
    Floor(kRooms, {{}, {{1, 1}}, {}, {}});
    const auto before = g.EmptySlots().Count();
    auto cell = g.RandomOneEmptySlot();
    ASSERT_TRUE(cell);
    EXPECT_EQ(g.EmptySlots().Count(), before - 1);
    EXPECT_FALSE(g.EmptySlots().Contains(*cell));
    // No free cell qualifies in these corridors: a teleport comes from the box pools.
    DungenonGrid corridor;
    jextest::Draw(corridor, {"#####", "#...#", "#####"});
    std::vector<HPVectorContainer> pools(2);
    pools[1].Add(Vector2Int(2, 1));
    corridor.UpdateBoxSlotsWaitingFor(&pools);
    corridor.UpdateEmptySlots();
    EXPECT_EQ(corridor.RandomTeleportSlot(), Vector2Int(2, 1));
    EXPECT_EQ(pools[1].WaitforDeletePool(), (V{{2, 1}}));  // the lists are shared
}

TEST_F(DungenonGridTest, RemoveExtraWallsClearsOnlyBuriedWalls) {
    jextest::Draw(g, {"#####", "#...#", "#####"});
    g.RemoveExtraWalls();
    EXPECT_EQ(jextest::Picture(g), (std::vector<std::string>{"#####", "#...#", "#####"}));
    jextest::Draw(g, {".....", ".###.", ".###.", ".###.", "....."});
    g.RemoveExtraWalls();
    EXPECT_EQ(jextest::Picture(g), (std::vector<std::string>{".....", ".###.", ".# #.", ".###.", "....."}));
    // Neighbours outside the grid do not count: a solid grid loses everything.
    jextest::Draw(g, {"##", "##"});
    g.RemoveExtraWalls();
    EXPECT_EQ(jextest::Picture(g), (std::vector<std::string>{"  ", "  "}));
}

TEST_F(DungenonGridTest, FreeCellsAreTheOpenInside) {
    jextest::Draw(g, {"..", ".."});
    g.UpdateEmptySlots();
    EXPECT_EQ(g.EmptySlots().Count(), 0);
    jextest::Draw(g, {"....", ".DI.", "...."});
    g.UpdateEmptySlots();
    EXPECT_EQ(g.EmptySlots().DataPool(), (V{{1, 1}}));
}

}  // namespace
