// The rooms-and-mazes floor: its room draws, the shape every seeded floor keeps (rooms, mazes on odd
// cells, one connected whole, doors between regions, spurs), the extra-door chance, box cells, the
// copy into the dungeon grid, and maps too small for their rooms.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "dungeon/Direction.h"
#include "dungeon/DungeonGenerator.h"
#include "dungeon/RandomDungenon.h"
#include "tests/dungeon/FloorText.h"
#include "tests/dungeon/ScriptedDraws.h"
#include "tests/support/TestEngine.h"

namespace {

using jex::DungenonGrid;
using jex::DungeonGenerator;
using jex::RandomDungenon;
using jex::RectInt;
using jex::TileType;
using jex::Vector2Int;
using jextest::FloatDraw;
using jextest::IntDraw;
using jextest::ScriptedDraws;

class RoomsAndMazesTest : public jextest::EngineTest {};

// Doors count as open, while Item cells do not, so a placed box closes its cell for every check
// built on this.
bool IsOpen(TileType t) {
    return t == TileType::Floor || t == TileType::Door;
}

// The far edges are exclusive: a room with X = 7 and Width = 5 holds the columns 7 to 11.
bool InRoom(const RandomDungenon& g, int x, int y) {
    for (const auto& r : g.Rooms())
        if (r.X <= x && x < r.X + r.Width && r.Y <= y && y < r.Y + r.Height) return true;
    return false;
}

// One text line per y, starting with y = 0. It serves as a failure message and also as the value
// by which two floors are compared.
std::string Picture(const RandomDungenon& g) {
    std::string s;
    for (int y = 0; y < g.DungenonHeight(); ++y) {
        for (int x = 0; x < g.DungenonWidth(); ++x) s += jextest::CharOf(g.At(x, y));
        s += '\n';
    }
    return s;
}

// The open cells reachable from the first one, four ways.
std::size_t Reachable(const RandomDungenon& g, std::size_t& open) {
    // Counts all open cells into open and returns how many a flood fill from the first one
    // reaches; the floor is connected when the two are equal. A map with no open cell gives 0 and
    // 0 and so passes as well.
    const int W = g.DungenonWidth(), H = g.DungenonHeight();
    std::vector<char> seen(static_cast<std::size_t>(W * H), 0);
    std::deque<Vector2Int> todo;
    open = 0;
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y)
            if (IsOpen(g.At(x, y))) {
                ++open;
                // Nothing is taken from the queue during the scan, so it is empty only until the
                // first open cell, which becomes the single start.
                if (todo.empty()) {
                    todo.emplace_back(x, y);
                    seen[static_cast<std::size_t>(x + y * W)] = 1;
                }
            }
    std::size_t reached = 0;
    while (!todo.empty()) {
        const Vector2Int p = todo.front();
        todo.pop_front();
        ++reached;
        for (auto d : jex::Direction::CARDINAL) {
            const Vector2Int n = p + d;
            if (!IsOpen(g.At(n)) || n.x < 0 || n.y < 0 || seen[static_cast<std::size_t>(n.x + n.y * W)])
                continue;
            // Marked when queued rather than when visited, so a cell with several open neighbours
            // enters the queue once and is counted once.
            seen[static_cast<std::size_t>(n.x + n.y * W)] = 1;
            todo.push_back(n);
        }
    }
    return reached;
}

TEST_F(RoomsAndMazesTest, RoomDrawsComeInOrderAndPlaceTheRoomOnOddCells) {
    ScriptedDraws draws;
    // extra 2, axis 0: 5 x 3; x = 2 * trunc(3.5) + 1 = 7 from (0, (21 - 5) * 0.5); y = 2 * 2 + 1 = 5
    // from (0, (15 - 3) * 0.5).
    draws.Int(0, 2, 1).Int(0, 2, 0).Float(0.f, 8.f, 3.5f).Float(0.f, 6.f, 2.f);
    RandomDungenon g;
    // One room needs the four scripted draws. Whatever the mazes draw later runs past the end of
    // the script and is answered freely, without a mismatch.
    g.SetNumRoomTries(1);
    g.Generate(21, 15);
    ASSERT_TRUE(draws.mismatches().empty()) << draws.mismatches().front();
    EXPECT_EQ(draws.pending(), 0u);
    ASSERT_EQ(g.Rooms().size(), 1u);
    const RectInt r = g.Rooms()[0];
    EXPECT_EQ(std::vector<int>({r.X, r.Y, r.Width, r.Height}), std::vector<int>({7, 5, 5, 3}));
    EXPECT_EQ(g.DungenonBounds().Width, 21);
    EXPECT_EQ(g.DungenonBounds().Height, 15);
}

TEST_F(RoomsAndMazesTest, RoomsThatDoNotFitAreDrawnAgain) {
    ScriptedDraws draws;
    // The first room would end on the border column (x = 2 * 8 + 1 = 17, 17 + 3 < 20 fails); the
    // second lands at (1, 1).
    draws.Int(0, 2, 0).Int(0, 2, 0).Float(0.f, 9.f, 8.f).Float(0.f, 6.f, 0.f);
    // Axis 1 has no effect here because the extra size is 0, so the room is 3 x 3 and the float
    // ranges stay 9 and 6. Both floats are 0, which gives 2 * 0 + 1 = 1.
    draws.Int(0, 2, 0).Int(0, 2, 1).Float(0.f, 9.f, 0.f).Float(0.f, 6.f, 0.f);
    RandomDungenon g;
    g.SetNumRoomTries(1);
    g.Generate(21, 15);
    ASSERT_TRUE(draws.mismatches().empty()) << draws.mismatches().front();
    // The rejected room does not use up the one asked for: the number set counts rooms placed, not
    // attempts.
    ASSERT_EQ(g.Rooms().size(), 1u);
    EXPECT_EQ(g.Rooms()[0].X, 1);
    EXPECT_EQ(g.Rooms()[0].Y, 1);
}

struct FloorCase {
    int w, h, rooms;
    // Cases that do not name a chance get 20.
    int extraDoors = 20;
};

TEST_F(RoomsAndMazesTest, SeededFloorsKeepTheirShape) {
    // The sizes mix odd and even sides, wide and tall maps, and one case where every possible
    // extra door is taken.
    const std::vector<FloorCase> cases{{51, 51, 7}, {31, 21, 4}, {21, 31, 2},
                                       {20, 16, 3}, {15, 15, 1}, {31, 31, 6, 100}};
    for (const auto& c : cases)
        for (int seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " seed " << seed);
            engine::Random::InitState(seed);
            RandomDungenon g;
            g.SetNumRoomTries(c.rooms);
            g.SetWindingPercent(15);
            g.SetExtraConnectorChance(c.extraDoors);
            int events = 0, doors = 0;
            // Has to be set before Generate, which calls it once, at the moment the regions are
            // joined. The doors are checked inside the call because later steps go on changing the
            // floor.
            g.DungenonDataChangedEvent = [&](int x, int y, TileType t) {
                ++events;
                EXPECT_EQ(x, 0);
                EXPECT_EQ(y, 0);
                EXPECT_EQ(t, TileType::Wall);
                // Once joined, every door stands between two regions.
                for (int i = 1; i < c.w - 1; ++i)
                    for (int j = 1; j < c.h - 1; ++j) {
                        // The loops leave out the border, so all four neighbours of a door lie
                        // inside the map.
                        if (g.At(i, j) != TileType::Door) continue;
                        ++doors;
                        // A set, so a door with the same region on both sides yields one id and
                        // fails; a negative id means the cell belongs to no region.
                        std::set<int> ids;
                        for (auto d : jex::Direction::CARDINAL)
                            if (g.DungenonRegions().GetItem(i + d.x, j + d.y) >= 0)
                                ids.insert(g.DungenonRegions().GetItem(i + d.x, j + d.y));
                        EXPECT_GE(ids.size(), 2u) << i << "," << j;
                    }
            };
            g.Generate(c.w, c.h);
            const std::string pic = Picture(g);
            EXPECT_EQ(events, 1);
            EXPECT_GT(doors, 0);
            ASSERT_EQ(static_cast<int>(g.Rooms().size()), c.rooms) << pic;
            for (std::size_t i = 0; i < g.Rooms().size(); ++i) {
                const RectInt& r = g.Rooms()[i];
                EXPECT_TRUE(r.X % 2 == 1 && r.Y % 2 == 1);
                EXPECT_TRUE((r.Width == 3 && (r.Height == 3 || r.Height == 5)) ||
                            (r.Height == 3 && r.Width == 5));
                // At least one column and one row of rock stay between a room and the far border:
                // on a width of 21, a room 3 wide may start at 15 (18 < 20) but not at 17.
                EXPECT_TRUE(r.X + r.Width < c.w - 1 && r.Y + r.Height < c.h - 1);
                for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(r.IntersectsWith(g.Rooms()[j]));
            }
            // One connected whole, and no Empty cell is left inside.
            std::size_t open = 0;
            // Reachable fills open through its reference, and the macro compares references after
            // the call, so the right side is the fresh count and not the 0 set above.
            EXPECT_EQ(Reachable(g, open), open) << pic;
            for (int x = 0; x < c.w; ++x)
                for (int y = 0; y < c.h; ++y) {
                    const TileType t = g.At(x, y);
                    ASSERT_TRUE(t == TileType::Wall || IsOpen(t)) << pic;
                    // On a width of 21 the odd columns end at 19 and column 20 is pure border. On
                    // a width of 20, column 19 is both the last odd column and the border, so
                    // mazes may open it.
                    const bool border = x == 0 || y == 0 || x == c.w - 1 || y == c.h - 1;
                    // With odd sides the border stays rock; an even side's last odd line is the border.
                    if (border && !(x == c.w - 1 && c.w % 2 == 0) && !(y == c.h - 1 && c.h % 2 == 0)) {
                        EXPECT_EQ(t, TileType::Wall) << x << "," << y << "\n" << pic;
                    }
                    // Mazes run on odd rows and columns: a cell even both ways is floor only in a room.
                    if (x % 2 == 0 && y % 2 == 0 && !InRoom(g, x, y)) {
                        EXPECT_NE(t, TileType::Floor) << x << "," << y << "\n" << pic;
                    }
                }
            // Each room holds one spur pushed in from a side with rock outside it, and none when no
            // such side is left.
            for (const auto& r : g.Rooms()) {
                // Every wall cell inside the room, to be matched as a whole against the spurs that
                // could have been built.
                std::set<std::pair<int, int>> rock;
                for (int x = r.X; x < r.X + r.Width; ++x)
                    for (int y = r.Y; y < r.Y + r.Height; ++y)
                        if (g.At(x, y) == TileType::Wall) rock.insert({x, y});
                std::vector<std::set<std::pair<int, int>>> spurs;
                // Both ends are included, and a must not lie beyond b on either axis or the set
                // comes out empty. That is why spurs from the far sides are passed with their
                // inner end first.
                auto line = [](Vector2Int a, Vector2Int b) {
                    std::set<std::pair<int, int>> cells;
                    for (int x = a.x; x <= b.x; ++x)
                        for (int y = a.y; y <= b.y; ++y) cells.insert({x, y});
                    return cells;
                };
                // Corners are left out, and a spur has k + 1 cells, so it stops at least one cell
                // short of the opposite side. In a room 3 high it is 2 cells long, in one 5 high
                // it is 2 to 4.
                for (int i = r.X + 1; i <= r.X + r.Width - 2; ++i)
                    for (int k = 1; k <= r.Height - 2; ++k) {
                        // Only a wall just outside lets a spur start here; a door or a corridor at
                        // that cell rules this position out, so a spur never blocks an entrance.
                        if (g.At(i, r.Y - 1) == TileType::Wall) spurs.push_back(line({i, r.Y}, {i, r.Y + k}));
                        if (g.At(i, r.Y + r.Height) == TileType::Wall)
                            spurs.push_back(line({i, r.Y + r.Height - 1 - k}, {i, r.Y + r.Height - 1}));
                    }
                // The same for spurs from the left and right sides, with the lengths taken from
                // the width.
                for (int j = r.Y + 1; j <= r.Y + r.Height - 2; ++j)
                    for (int k = 1; k <= r.Width - 2; ++k) {
                        if (g.At(r.X - 1, j) == TileType::Wall) spurs.push_back(line({r.X, j}, {r.X + k, j}));
                        if (g.At(r.X + r.Width, j) == TileType::Wall)
                            spurs.push_back(line({r.X + r.Width - 1 - k, j}, {r.X + r.Width - 1, j}));
                    }
                // This can happen in a 3 x 3 room, which has one middle cell per side: with all
                // four opened, the room must hold no rock.
                if (spurs.empty()) {
                    EXPECT_TRUE(rock.empty()) << pic;
                } else {
                    // The sets must be equal, so a second spur or a stray wall cell fails just as
                    // a missing spur does.
                    EXPECT_NE(std::find(spurs.begin(), spurs.end(), rock), spurs.end()) << pic;
                }
            }
            // The same seed makes the same floor.
            engine::Random::InitState(seed);
            // The second generator has no change handler, so the comparison also shows that
            // listening does not alter the floor.
            RandomDungenon again;
            again.SetNumRoomTries(c.rooms);
            again.SetWindingPercent(15);
            again.SetExtraConnectorChance(c.extraDoors);
            again.Generate(c.w, c.h);
            EXPECT_EQ(Picture(again), pic);
        }
}

TEST_F(RoomsAndMazesTest, EvenSidesLetTheMazesReachTheBorder) {
    engine::Random::InitState(5);
    RandomDungenon g;
    g.SetNumRoomTries(1);
    g.Generate(20, 18);
    bool right = false, bottom = false;
    // On 20 x 18 the last odd column is 19 and the last odd row 17, both on the border, so each
    // must have an opening somewhere.
    for (int y = 0; y < 18; ++y) right = right || IsOpen(g.At(19, y));
    for (int x = 0; x < 20; ++x) bottom = bottom || IsOpen(g.At(x, 17));
    EXPECT_TRUE(right && bottom) << Picture(g);
}

// Doors and regions when the regions have just been joined (the change notification's moment).
struct JoinCount {
    int doors = 0;
    int regions = 0;
};
// Makes a 31 x 31 floor with four rooms and returns the counts taken inside the notification, so
// the steps that follow the joining cannot change them.
JoinCount CountAtJoin(int chance, int seed) {
    engine::Random::InitState(seed);
    RandomDungenon g;
    g.SetNumRoomTries(4);
    g.SetExtraConnectorChance(chance);
    JoinCount n;
    g.DungenonDataChangedEvent = [&](int, int, TileType) {
        std::set<int> ids;
        for (int x = 0; x < g.DungenonWidth(); ++x)
            for (int y = 0; y < g.DungenonHeight(); ++y) {
                if (g.At(x, y) == TileType::Door) ++n.doors;
                // The set keeps each region's id once, however many cells the region has.
                if (g.DungenonRegions().GetItem(x, y) >= 0) ids.insert(g.DungenonRegions().GetItem(x, y));
            }
        n.regions = static_cast<int>(ids.size());
    };
    g.Generate(31, 31);
    return n;
}

TEST_F(RoomsAndMazesTest, ExtraDoorsFollowTheirChance) {
    for (int seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        // Without the chance every door joins two parts not yet joined: a tree of regions.
        const JoinCount none = CountAtJoin(0, seed);
        // Four rooms are asked for, so more than four regions means that the mazes have regions of
        // their own.
        EXPECT_GT(none.regions, 4);
        // Joining n regions without a loop takes n - 1 doors: six regions, for example, need five.
        EXPECT_EQ(none.doors, none.regions - 1);
        const JoinCount all = CountAtJoin(100, seed);
        EXPECT_GT(all.doors, all.regions);
    }
}

TEST_F(RoomsAndMazesTest, BoxCellsStandApartAndRandomBoxsPlacesThem) {
    engine::Random::InitState(21);
    RandomDungenon g;
    g.SetNumRoomTries(3);
    g.Generate(31, 25);
    // A copy, because RandomBoxs takes the cells it uses off the waiting list and the checks below
    // need the list as it was.
    const std::vector<Vector2Int> slots = g.BoxSlotsWaitingFor().items();
    // More than three, so that placing three boxes leaves some candidates waiting for the last
    // step.
    ASSERT_GT(slots.size(), 3u);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        EXPECT_TRUE(g.IsWaitForBox(slots[i].x, slots[i].y));
        EXPECT_FALSE(g.ByPass(slots[i].x, slots[i].y));
        int m = 0;
        // Each open neighbour adds 1. A candidate has one or two of them, as at the end of a
        // corridor or along it.
        for (auto d : jex::Direction::CARDINAL) m += IsOpen(g.At(slots[i] + d));
        EXPECT_TRUE(m == 1 || m == 2) << slots[i].ToString();
        // Candidates may not touch even at a corner: (3, 3) and (4, 4) would fail, (3, 3) and (5,
        // 3) pass.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(std::abs(slots[i].x - slots[j].x) <= 1 && std::abs(slots[i].y - slots[j].y) <= 1);
    }
    g.RandomBoxs(3);
    int items = 0;
    for (auto p : slots)
        if (g.At(p) == TileType::Item) {
            ++items;
            EXPECT_FALSE(g.IsWaitForBox(p.x, p.y));
        }
    EXPECT_EQ(items, 3);
    EXPECT_EQ(g.BoxSlotsWaitingFor().size(), slots.size() - 3);
    ASSERT_FALSE(g.MonsterMustFillSlots().empty());
    // Each of these cells must be open and share a side with a placed box.
    for (auto p : g.MonsterMustFillSlots()) {
        EXPECT_TRUE(IsOpen(g.At(p)));
        bool besideBox = false;
        for (auto d : jex::Direction::CARDINAL) besideBox = besideBox || g.At(p + d) == TileType::Item;
        EXPECT_TRUE(besideBox);
    }
    // More boxes than candidates places every candidate.
    g.RandomBoxs(1000);
    EXPECT_TRUE(g.BoxSlotsWaitingFor().empty());
}

TEST_F(RoomsAndMazesTest, TheDungeonGridGetsTheFloorWithDoorsAsFloor) {
    engine::Random::InitState(8);
    DungeonGenerator gen;
    gen.RoomAndMazeGenerate(41, 29);
    const DungenonGrid& grid = *gen.grid();

    // Seeded again so that the plain generator repeats the draws of the run above and gives a
    // floor to compare the grid with.
    engine::Random::InitState(8);
    RandomDungenon same;
    // This draws the number of rooms, so it has to come after the seed and before Generate; the
    // upper bound 5 is excluded.
    same.RandomRooms(2, 5);
    same.SetWindingPercent(15);
    same.SetExtraConnectorChance(20);
    same.Generate(41, 29);
    EXPECT_TRUE(same.Rooms().size() >= 2 && same.Rooms().size() <= 4);

    int doors = 0, open = 0;
    for (int x = 0; x < 41; ++x)
        for (int y = 0; y < 29; ++y) {
            const TileType t = same.At(x, y);
            doors += t == TileType::Door;
            open += IsOpen(t);
            EXPECT_EQ(grid.GetItem(x, y), t == TileType::Door ? TileType::Floor : t);
        }
    EXPECT_GT(doors, 0);
    // Doors were copied as floor, so the grid's empty slots must count them too.
    EXPECT_EQ(grid.EmptySlots().Count(), open);
    EXPECT_THROW(gen.RoomAndMazeGenerate(0, 10), std::invalid_argument);
}

TEST_F(RoomsAndMazesTest, MapsTooSmallForTheRoomsStillEnd) {
    // On 5 x 5 not even a 3 x 3 room at (1, 1) fits, since 1 + 3 < 4 is false. On 7 x 7 only that
    // one position works, because a start at 3 gives 3 + 3 < 6.
    const std::vector<FloorCase> cases{{5, 5, 4}, {7, 7, 3}, {11, 11, 7}, {3, 40, 2}, {1, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        engine::Random::InitState(2);
        RandomDungenon g;
        g.SetNumRoomTries(c.rooms);
        g.Generate(c.w, c.h);
        // Running out of space must end the search with fewer rooms than asked for, not loop on or
        // throw.
        EXPECT_LT(static_cast<int>(g.Rooms().size()), c.rooms);
        std::size_t open = 0;
        EXPECT_EQ(Reachable(g, open), open) << Picture(g);
    }
    RandomDungenon g;
    EXPECT_THROW(g.Generate(0, 5), std::invalid_argument);
    EXPECT_THROW(g.Generate(5, -1), std::invalid_argument);
    // Both sides are valid here, but 25 million cells are too many, which is reported by a
    // different exception than a side of zero or less.
    EXPECT_THROW(g.Generate(5000, 5000), std::length_error);
}

TEST_F(RoomsAndMazesTest, RemoveExtraWallsEmptiesBuriedRock) {
    engine::Random::InitState(4);
    RandomDungenon g;
    g.SetNumRoomTries(2);
    g.Generate(25, 25);
    // Taken before the walls are removed, so a failure shows the floor that RemoveExtraWalls
    // started from.
    const std::string before = Picture(g);
    g.RemoveExtraWalls();
    for (int x = 0; x < 25; ++x)
        for (int y = 0; y < 25; ++y) {
            if (g.At(x, y) != TileType::Empty) continue;
            for (auto d : jex::Direction::ALL) {
                const Vector2Int n = Vector2Int(x, y) + d;
                // Empty cells on the border have neighbours outside the map, which are skipped.
                if (n.x >= 0 && n.y >= 0 && n.x < 25 && n.y < 25) {
                    // An open cell next to an Empty one would mean that a wall bounding the floor
                    // had been removed.
                    EXPECT_TRUE(g.At(n) == TileType::Wall || g.At(n) == TileType::Empty) << before;
                }
            }
        }
    // The corners lie outside every corridor.
    EXPECT_EQ(g.At(0, 0), TileType::Empty);
}

}  // namespace
