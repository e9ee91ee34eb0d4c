// The level generator: algorithm names, the square floor, and the random level's stages, draws and
// invariants; small sizes are refused before any draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "dungeon/Direction.h"
#include "dungeon/DungeonGenerator.h"
#include "dungeon/RandomLevelGenerator.h"
#include "tests/dungeon/FloorText.h"
#include "tests/dungeon/ScriptedDraws.h"
#include "tests/support/TestEngine.h"

namespace {

using jex::DungenonGrid;
using jex::DungeonGenerator;
using jex::RandomLevelGenerator;
using jex::RectInt;
using jex::TileType;
using jex::Vector2Int;
using jextest::FloatDraw;
using jextest::IntDraw;
using jextest::ScriptedDraws;
using V = std::vector<Vector2Int>;

// Drives the level code at two depths: RandomLevelGenerator on its own, where rooms, box pools and
// carving notifications can be read directly, and DungeonGenerator, which picks the algorithm by
// name and hands back a grid. Randomness is pinned in one of three ways: ScriptedDraws answers and
// records draws, SetSource feeds one fixed raw value, or InitState seeds a repeatable run. Whole
// floors are mostly compared as rows of text, and ExpectRandomLevelInvariants holds the checks
// that several tests share. Scripts, seeds and listeners must be in place before the generator
// runs, because draws and notifications happen inside that call.
class LevelGeneratorTest : public jextest::EngineTest {};

// Lays the cells out as x + y * width, the order LoadCells is given: with seven columns, cell (3,
// 5) lands at 3 + 5 * 7 = 38. The width is read from rows[0], so there must be at least one row
// and none may be shorter than the first.
std::vector<TileType> Cells(const std::vector<std::string>& rows) {
    std::vector<TileType> out(rows.size() * rows[0].size());
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[0].size(); ++x)
            out[x + y * rows[0].size()] = jextest::TileOf(rows[y][x]);
    return out;
}

// Reads the generator back as text, so two floors compare as string lists and a failed comparison
// prints both maps.
std::vector<std::string> Picture(const RandomLevelGenerator& g) {
    std::vector<std::string> rows;
    for (int y = 0; y < g.DungenonHeight(); ++y) {
        std::string r;
        for (int x = 0; x < g.DungenonWidth(); ++x) r += jextest::CharOf(g.At(x, y));
        rows.push_back(r);
    }
    return rows;
}

// Checks what every random-level floor holds, on the generator and on the grid it was copied to.
void ExpectRandomLevelInvariants(const RandomLevelGenerator& gen, RandomLevelGenerator& genPools,
                                 const DungenonGrid* grid) {
    // An ASSERT that fails in here returns from this helper only; the calling test carries on. The
    // box pools are read through the second, non-const parameter, and the callers pass the same
    // generator for both.
    const int W = gen.DungenonWidth(), H = gen.DungenonHeight();
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y)
            if (x == 0 || y == 0 || x == W - 1 || y == H - 1) {
                ASSERT_NE(gen.At(x, y), TileType::Floor) << x << "," << y;
            }
    // The rectangle is shrunk by one cell on each side first: a 5 x 5 room at (5, 30) must be Wall
    // on x 6 to 8 and y 31 to 33, while its outer ring is not checked here.
    for (const auto& r : gen.Rooms())
        for (int x = r.X + 1; x < r.X + r.Width - 1; ++x)
            for (int y = r.Y + 1; y < r.Y + r.Height - 1; ++y) ASSERT_EQ(gen.At(x, y), TileType::Wall);
    V boxes;
    // Cells of all pools go into one list, because the spacing check further down must hold
    // between pools as well as inside one.
    for (std::size_t i = 0; i < genPools.BoxSlotsWaitingFor().size(); ++i)
        for (auto p : genPools.BoxSlotsWaitingFor()[i].DataPool()) {
            boxes.push_back(p);
            int m = 0;
            for (auto d : jex::Direction::CARDINAL)
                if (gen.At(p + d) == TileType::Floor) ++m;
            // Pool 0 holds cells with one open side and pool 3 those with four, so a cell with no
            // open side fails in any pool.
            EXPECT_EQ(m, static_cast<int>(i) + 1) << "pool index = open sides less one";
            // Floor on two opposite sides only is no arc: never a box cell.
            bool opposite = m == 2 && ((gen.At(p + Vector2Int(-1, 0)) == TileType::Floor &&
                                        gen.At(p + Vector2Int(1, 0)) == TileType::Floor) ||
                                       (gen.At(p + Vector2Int(0, -1)) == TileType::Floor &&
                                        gen.At(p + Vector2Int(0, 1)) == TileType::Floor));
            // Two open sides facing each other are accepted only if ByPass holds for the
            // directions around the cell. Those come from Direction::ALL, not CARDINAL, and
            // anything that is not Wall counts as open, not just Floor.
            if (opposite) {
                std::vector<Vector2Int> open;
                for (auto d : jex::Direction::ALL)
                    if (gen.At(p + d) != TileType::Wall) open.push_back(d);
                EXPECT_TRUE(jex::Direction::ByPass(open)) << p.ToString();
            }
        }
    // Starting j at i + 1 compares each pair once and no cell with itself. Boxes need a gap of one
    // cell, diagonals included: (3, 3) and (4, 4) fail, (3, 3) and (5, 3) pass. A cell listed
    // twice fails too, its differences being 0.
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            ASSERT_FALSE(std::abs(boxes[i].x - boxes[j].x) <= 1 && std::abs(boxes[i].y - boxes[j].y) <= 1)
                << boxes[i].ToString() << " touches " << boxes[j].ToString();
    // A null grid means the level was made or loaded without a DungeonGenerator, so there is no
    // copy to compare.
    if (grid) {
        for (int x = 0; x < W; ++x)
            for (int y = 0; y < H; ++y) ASSERT_EQ(grid->GetItem(x, y), gen.At(x, y));
    }
}

TEST_F(LevelGeneratorTest, AlgorithmNames) {
    DungeonGenerator gen;
    for (const char* name : {"square", "Square", "SQUARE"}) {
        auto g = gen.Generate(10, 8, std::string(name));
        EXPECT_EQ(g, gen.grid());
        EXPECT_TRUE(g->IsSquare());
        EXPECT_EQ(g->GetItem(0, 0), TileType::Wall);
        EXPECT_EQ(g->GetItem(1, 1), TileType::Floor);
    }
    // The picture is taken before the refused names, to show that a failed call leaves the earlier
    // floor in place. The script stays empty: it is here to record that no draw was made.
    auto before = jextest::Picture(*gen.grid());
    ScriptedDraws draws;
    EXPECT_THROW(gen.Generate(10, 8, std::string("maze")), std::out_of_range);
    // A name that merely begins with a known one is refused as well.
    EXPECT_THROW(gen.Generate(10, 8, std::string("squares")), std::out_of_range);
    EXPECT_TRUE(draws.seen().empty());
    EXPECT_EQ(jextest::Picture(*gen.grid()), before);
    DungeonGenerator fresh;
    // With no name given, the random level is chosen.
    auto g = fresh.Generate(20, 20, std::nullopt);
    EXPECT_FALSE(g->IsSquare());
    EXPECT_EQ(g->SizeX(), 20);
}

TEST_F(LevelGeneratorTest, SquareFloorIsOneWalledRoomWithALattice) {
    DungeonGenerator gen;
    auto g = gen.Generate(10, 8, std::string("square"));
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 8; ++y) {
            bool border = x == 0 || y == 0 || x == 9 || y == 7;
            ASSERT_EQ(g->GetItem(x, y), border ? TileType::Wall : TileType::Floor);
        }
    // A square floor has a single box pool, where a random level has four, one for each count of
    // open sides.
    ASSERT_EQ(g->BoxSlots()->size(), 1u);
    const auto& lattice = (*g->BoxSlots())[0].DataPool();
    ASSERT_FALSE(lattice.empty());
    // Rows must share one parity across the whole lattice, which keeps a free row between box
    // rows. Columns only have to agree within a row, so one row may be shifted against another.
    const int rowParity = lattice[0].y % 2;
    std::map<int, int> columnParity;
    for (auto p : lattice) {
        EXPECT_TRUE(p.x >= 1 && p.x <= 8 && p.y >= 1 && p.y <= 6) << p.ToString();
        EXPECT_EQ(p.y % 2, rowParity);
        // emplace stores the parity of the first cell met in a row and leaves that entry alone
        // afterwards, so later cells of the row are compared with the first.
        auto [it, fresh] = columnParity.emplace(p.y, p.x % 2);
        EXPECT_EQ(it->second, p.x % 2);
    }
    EXPECT_EQ(lattice.size(), 12u);  // three rows of four
    // 48 is the whole inside, 8 x 6: cells of the box lattice still count as empty slots.
    EXPECT_EQ(g->EmptySlots().Count(), 48);
}

TEST_F(LevelGeneratorTest, SquareFloorOnAUsedGeneratorStartsFromFreshCells) {
    // The second size is narrower and taller than the 30 x 30 floor made before it, so both the
    // row length and the row count change on the used generator.
    for (auto [x, y] : {std::pair{30, 30}, std::pair{24, 32}}) {
        DungeonGenerator gen;
        gen.Generate(30, 30, std::nullopt);
        gen.grid()->RandomBoxSlots(2, 1);  // the monster pools a square floor keeps
        // This has to be a copy: a reference into the grid would end up comparing the pool with
        // itself after the next Generate.
        const auto monsters = (*gen.grid()->MonsterSlots())[1].DataPool();
        auto g = gen.Generate(x, y, std::string("square"));
        for (int i = 1; i < x - 1; ++i)
            for (int j = 1; j < y - 1; ++j) ASSERT_EQ(g->GetItem(i, j), TileType::Floor) << i << "," << j;
        EXPECT_EQ(g->EmptySlots().Count(), (x - 2) * (y - 2));
        EXPECT_EQ((*g->MonsterSlots())[1].DataPool(), monsters) << "square floors keep the monster pools";
        EXPECT_TRUE(g->IsSquare());
    }
}

TEST_F(LevelGeneratorTest, TwoRoomsDrawInTheirOrder) {
    ScriptedDraws draws;
    // The first two arguments are the range the generator must ask for, upper end excluded, and
    // the third is the answer it gets. A room attempt takes four draws: two for the size, then x
    // and y. The position range shrinks with the room: 51 - 5 - 3 = 43 for a side of 5, 51 - 7 - 3
    // = 41 for a side of 7.
    draws
        .Int(1, 3, 2)  // rooms wanted
        .Int(0, 3, 0)
        .Int(0, 2, 0)
        .Int(3, 43, 5)
        .Int(3, 43, 30)  // 5 x 5 at (5, 30)
        .Int(0, 3, 0)
        .Int(0, 2, 0)
        .Int(3, 43, 7)
        .Int(3, 43, 32)  // overlaps: a failure
        .Int(0, 3, 1)
        .Int(0, 2, 1)
        .Int(3, 43, 30)
        .Int(3, 41, 5)  // 5 x 7 at (30, 5)
        // Sorted by Y the second room comes first; the first lies wholly to its left.
        .Int(30, 35, 32)
        .Int(5, 12, 8)
        // Spokes: left (the 5 x 5), top, right (the 5 x 7), bottom (the 5 x 5).
        .Int(30, 35, 31)
        .Int(30, 35, 33)
        .Int(5, 12, 6)
        .Int(5, 10, 7)
        .Int(1, 50, 5)
        .Int(1, 50, 30)           // the walk starts on the first room's corner
        .Any(IntDraw(168, 336));  // two rooms: k = 1
    RandomLevelGenerator gen;
    const std::array<float, 4> chances{0.2f, 0.3f, 0.25f, 0.25f};
    gen.SetDirectionChance(chances);
    std::set<std::pair<int, int>> carved;
    // Carved cells are collected as they are announced, because the finished floor no longer shows
    // those that were filled back.
    gen.DungenonDataChangedEvent = [&](int x, int y, TileType t) {
        if (t == TileType::Floor) carved.emplace(x, y);
    };
    gen.Generate(51, 51);
    // front() is evaluated only when the assertion fails, so an empty list is no problem here.
    ASSERT_TRUE(draws.mismatches().empty()) << draws.mismatches().front();
    EXPECT_EQ(draws.pending(), 0u);
    ASSERT_EQ(gen.Rooms().size(), 2u);
    // Index 0 is the room placed last: its Y of 5 sorts before 30.
    EXPECT_EQ(gen.Rooms()[0].X, 30);
    EXPECT_EQ(gen.Rooms()[0].Height, 7);
    EXPECT_EQ(gen.Rooms()[1].X, 5);
    // The corridor: row 32 from x = 10 for 10 cells, column 20 from 8 to 32, row 8 from 20 to 29.
    // (Cells carved may be filled back later, where the walk opened a large area round them.)
    for (int x = 10; x < 30; ++x) EXPECT_TRUE(carved.count({x, x < 20 ? 32 : 8})) << x;
    for (int y = 8; y <= 32; ++y) EXPECT_TRUE(carved.count({20, y})) << y;
    // The left spoke runs from (5, 31) to the border; the right one from (35, 6).
    for (int x = 1; x <= 5; ++x) EXPECT_TRUE(carved.count({x, 31})) << x;
    for (int x = 35; x <= 49; ++x) EXPECT_TRUE(carved.count({x, 6})) << x;
    // Spokes stop one cell short, at x = 1 and x = 49, so the outer wall stays closed.
    EXPECT_FALSE(carved.count({0, 31}));
    EXPECT_FALSE(carved.count({50, 6}));
    // After the target: bursts of a float direction and a step count, then the wall draws.
    const auto& seen = draws.seen();
    // 22 draws come before the walk: 1 for the room count, 3 x 4 for the attempts, 2 for the
    // corridor, 4 for the spokes, 2 for the start cell and 1 for the target.
    std::size_t i = 22;
    ASSERT_LT(i + 1, seen.size());
    while (i < seen.size() && seen[i] == FloatDraw(0, 1)) {
        ASSERT_EQ(seen[i + 1], IntDraw(1, 5));
        i += 2;
    }
    EXPECT_GT(i, 22u);
    for (; i < seen.size(); ++i) ASSERT_EQ(seen[i], IntDraw(0, 20));
    ExpectRandomLevelInvariants(gen, gen, nullptr);
}

TEST_F(LevelGeneratorTest, RoomSizeTableAndWalkTarget) {
    ScriptedDraws draws;
    // Size draws 2 and 0 give 9 x 5, so x is asked for below 51 - 9 - 3 = 39 and y below 51 - 5 -
    // 3 = 43.
    draws.Int(1, 3, 1).Int(0, 3, 2).Int(0, 2, 0).Any(IntDraw(3, 39)).Any(IntDraw(3, 43));
    RandomLevelGenerator gen;
    gen.Generate(51, 51);
    ASSERT_TRUE(draws.mismatches().empty()) << draws.mismatches().front();
    ASSERT_EQ(gen.Rooms().size(), 1u);
    EXPECT_EQ(gen.Rooms()[0].Width, 9);
    EXPECT_EQ(gen.Rooms()[0].Height, 5);
    // One room: four spoke draws, start cells, then the target over 336 .. 671.
    const auto& seen = draws.seen();
    // Index 9 follows 1 count draw, 4 room draws and 4 spoke draws. Start cells are drawn as x, y
    // pairs and may be drawn more than once, hence the loop in steps of two.
    std::size_t i = 9;
    while (seen[i] == IntDraw(1, 50)) i += 2;
    EXPECT_EQ(seen[i], IntDraw(336, 672));
}

TEST_F(LevelGeneratorTest, LargeOpenAreasAreFilledBack) {
    struct Case {
        std::vector<std::string> in, out;
    };
    // A filled area keeps a ring one cell wide: the 5 x 5 opening gets a 3 x 3 block, the 9 x 7
    // one a 7 x 5 block. The bent corridor is too narrow to have an inside and must come back
    // unchanged.
    const std::vector<Case> cases = {
        {{"#######", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", "#######"},
         {"#######", "#.....#", "#.###.#", "#.###.#", "#.###.#", "#.....#", "#######"}},
        {{"###########", "#.........#", "#.........#", "#.........#", "#.........#", "#.........#",
          "#.........#", "#.........#", "###########"},
         {"###########", "#.........#", "#.#######.#", "#.#######.#", "#.#######.#", "#.#######.#",
          "#.#######.#", "#.........#", "###########"}},
        {{"#######", "#.....#", "#####.#", "#######"}, {"#######", "#.....#", "#####.#", "#######"}},
    };
    for (const auto& c : cases) {
        RandomLevelGenerator gen;
        gen.LoadCells(static_cast<int>(c.in[0].size()), static_cast<int>(c.in.size()), Cells(c.in));
        gen.FillLargeFloor();
        EXPECT_EQ(Picture(gen), c.out);
    }
}

TEST_F(LevelGeneratorTest, BoxCellsByOpenSides) {
    // A 5 x 3 hall with a corridor leading down from its middle, ending at (3, 5).
    const std::vector<std::string> rows = {"#######", "#.....#", "#.....#", "#.....#",
                                           "###.###", "###.###", "#######"};
    for (int wallDraw : {7, 0}) {
        RandomLevelGenerator gen;
        gen.LoadCells(7, 7, Cells(rows));
        int walls = 0;
        // RawForInt turns the wanted result into the raw value the source must return. Each wall
        // gets the same answer, so one pass has none qualifying and the other shows what a 0 does.
        const std::uint32_t raw = jextest::RawForInt(0, 20, wallDraw);
        engine::Random::SetSource([&](const engine::Random::Draw& d) {
            EXPECT_TRUE(d.kind == engine::Random::Kind::Int && d.min == 0 && d.max == 20);
            ++walls;
            return raw;
        });
        gen.GenerateBoxSlots();
        // The source captures locals of this loop by reference, so it must be removed before they
        // go out of scope.
        engine::Random::SetSource(nullptr);
        auto& pools = gen.BoxSlotsWaitingFor();
        // The open block's corner comes first: an arc with two open sides.
        ASSERT_FALSE(pools[1].DataPool().empty());
        // (1, 1) is open to the right and below, which puts it in pool 1.
        EXPECT_EQ(pools[1].DataPool().front(), Vector2Int(1, 1));
        EXPECT_GT(walls, 0);
        if (wallDraw != 0) {
            // No wall qualifies: the dead end is the one cell with one open side.
            EXPECT_EQ(pools[0].DataPool(), (V{{3, 5}}));
            for (auto& p : pools)
                for (auto c : p.DataPool()) EXPECT_NE(gen.At(c), TileType::Wall);
        } else {
            bool wall = false;
            for (auto& p : pools)
                for (auto c : p.DataPool()) wall |= gen.At(c) == TileType::Wall;
            EXPECT_TRUE(wall) << "walls that draw 0 qualify";
        }
        ExpectRandomLevelInvariants(gen, gen, nullptr);
    }
}

TEST_F(LevelGeneratorTest, SeededFloorsRepeatAndKeepTheirInvariants) {
    for (auto [w, h] :
         {std::pair{51, 51}, std::pair{10, 10}, std::pair{13, 17}, std::pair{40, 12}, std::pair{16, 16}}) {
        for (int seed = 0; seed < 12; ++seed) {
            engine::Random::InitState(seed);
            DungeonGenerator gen;
            auto g = gen.Generate(w, h, std::nullopt);
            auto first = jextest::Picture(*g);
            // Pools are copied out so they can be compared with those of the second generator.
            std::vector<V> pools;
            for (auto& p : *g->BoxSlots()) pools.push_back(p.DataPool());
            ASSERT_EQ(pools.size(), 4u);
            // The seed has to be set again right before the second run, since the first one used
            // up draws.
            engine::Random::InitState(seed);
            DungeonGenerator again;
            auto g2 = again.Generate(w, h, std::nullopt);
            ASSERT_EQ(jextest::Picture(*g2), first);
            for (std::size_t i = 0; i < 4; ++i) ASSERT_EQ((*g2->BoxSlots())[i].DataPool(), pools[i]);
            // The free cells are the open inside.
            int open = 0;
            for (int x = 1; x < w - 1; ++x)
                for (int y = 1; y < h - 1; ++y) open += g->GetItem(x, y) == TileType::Floor;
            EXPECT_EQ(g->EmptySlots().Count(), open);
            for (int x = 0; x < w; ++x)
                for (int y = 0; y < h; ++y)
                    if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                        ASSERT_NE(g->GetItem(x, y), TileType::Floor);
                    }
            // The same draws once more, on the generator itself.
            engine::Random::InitState(seed);
            // Run directly, the generator needs its direction chances set by hand. The grid can
            // only match cell for cell if these four values lead to the same walk and both routes
            // draw in the same order.
            RandomLevelGenerator raw;
            const std::array<float, 4> chances{0.2f, 0.3f, 0.25f, 0.25f};
            raw.SetDirectionChance(chances);
            raw.Generate(w, h);
            ExpectRandomLevelInvariants(raw, raw, g.get());
        }
    }
}

TEST_F(LevelGeneratorTest, EverySizeFromTheSmallestEnds) {
    // By simulation: every size from 10 up ends, over many seeds; below 10 no room ever fits.
    for (int w = 10; w <= 17; ++w)
        for (int h = 10; h <= 17; ++h)
            for (int seed = 0; seed < 25; ++seed) {
                // There is nothing to assert: a size passes when Generate returns without
                // throwing. Mixing the size into the seed varies the draws from one size to the
                // next.
                engine::Random::InitState(seed * 131 + w * 7 + h);
                DungeonGenerator gen;
                gen.Generate(w, h, std::nullopt);
            }
    for (auto [w, h] : {std::pair{10, 120}, std::pair{120, 10}, std::pair{11, 11}})
        for (int seed = 0; seed < 20; ++seed) {
            engine::Random::InitState(seed);
            DungeonGenerator gen;
            gen.Generate(w, h, std::nullopt);
        }
}

TEST_F(LevelGeneratorTest, SizesThatCannotEndAreRefusedBeforeAnyDraw) {
    DungeonGenerator gen;
    gen.Generate(12, 12, std::string("square"));
    const auto before = jextest::Picture(*gen.grid());
    ScriptedDraws draws;
    // One short side is enough for refusal, whichever it is; 9 is the largest side refused.
    for (auto [w, h] : {std::pair{9, 20}, std::pair{20, 9}, std::pair{5, 5}, std::pair{1, 1}}) {
        try {
            gen.Generate(w, h, std::nullopt);
            ADD_FAILURE() << w << " x " << h << " was not refused";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("at least 10"), std::string::npos) << e.what();
        }
    }
    // 65536 x 65537 is 4295032832, just past 2^32; in 32 bits it would wrap to 65536 and look like
    // a modest size. Both algorithms must refuse it.
    EXPECT_THROW(gen.Generate(65536, 65537, std::nullopt), std::length_error);
    EXPECT_THROW(gen.Generate(65536, 65537, std::string("square")), std::length_error);
    EXPECT_TRUE(draws.seen().empty());
    EXPECT_EQ(jextest::Picture(*gen.grid()), before);
    EXPECT_TRUE(gen.grid()->IsSquare());
    // Sizes below 1 are the grid's own errors.
    try {
        // The size-below-1 error must win over the "at least 10" one, so the message is compared
        // in full.
        gen.Generate(0, 12, std::nullopt);
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Size x is less than 1");
    }
    EXPECT_THROW(gen.Generate(12, -1, std::string("square")), std::invalid_argument);
}

TEST_F(LevelGeneratorTest, ChangeNotificationsFollowTheCarving) {
    engine::Random::InitState(3);
    RandomLevelGenerator gen;
    std::vector<std::tuple<int, int, TileType>> events;
    gen.DungenonDataChangedEvent = [&](int x, int y, TileType t) { events.emplace_back(x, y, t); };
    gen.Generate(20, 20);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), std::make_tuple(0, 0, TileType::Wall));
    // Replay starts as all Wall, so a cell without a notification must be Wall in the end. Events
    // are applied in order and the last one for a cell counts, which matters where carved cells
    // are filled back.
    std::vector<TileType> replay(400, TileType::Wall);
    for (auto& [x, y, t] : events) replay[x + y * 20] = t;
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 20; ++y) ASSERT_EQ(replay[x + y * 20], gen.At(x, y));
}

TEST_F(LevelGeneratorTest, HelpersNoStageUses) {
    RandomLevelGenerator gen;
    gen.LoadCells(5, 5, Cells({"#####", "#####", "##.##", "#.D.#", "#####"}));
    EXPECT_TRUE(gen.CanFill(1, 1));
    EXPECT_FALSE(gen.CanFill(4, 2));
    EXPECT_FALSE(gen.IsWaitForBox(2, 2));
    // Only the Floor neighbours of (2, 3) change: (2, 2), (1, 3) and (3, 3). The wall below and
    // the door in the centre stay.
    gen.FillRound(TileType::Item, 2, 3);
    EXPECT_EQ(Picture(gen), (std::vector<std::string>{"#####", "#####", "##I##", "#IDI#", "#####"}));
    const std::array<TileType, 1> doors{TileType::Door};
    EXPECT_TRUE(gen.DiagonalHas({0, 0}, 3, 2, doors));  // (2,3) is a door, (2,2) and (3,3) are not
    EXPECT_FALSE(gen.DiagonalHas({0, 0}, 1, 1, doors));
    gen.RemoveExtraWalls();
    // The corner touches nothing but walls and is cleared, while (1, 2) borders open cells and
    // stays.
    EXPECT_EQ(gen.At(0, 0), TileType::Empty);
    EXPECT_EQ(gen.At(1, 2), TileType::Wall);
    // Reading outside the floor gives Empty instead of failing; 5 is the first column past a width
    // of 5.
    EXPECT_EQ(gen.At(-1, 0), TileType::Empty);
    EXPECT_EQ(gen.At(5, 0), TileType::Empty);
}

}  // namespace
