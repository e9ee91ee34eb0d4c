// The room-scatter generator: whole layouts from seeds, its halls on rooms placed by hand, and its
// draws as the shared random source sees them.
#include <gtest/gtest.h>

#include <cmath>

#include "dungeon/RoomGeneratorProd.h"
#include "platform/engine/Random.h"
#include "tests/dungeon/ScriptedDraws.h"
#include "tests/support/TestEngine.h"

using namespace jex;
using G = RoomGeneratorProd;
using T = G::TileType;
using Rect = engine::Rect;

namespace {

class RoomGeneratorTest : public jextest::EngineTest {
  protected:
    // The component belongs to the scene object made here, so tests that build many layouts
    // destroy that object through sceneObject() after each seed.
    G* Fresh() { return engine::SceneObject::Create("gen")->AddComponent<G>(); }
    // Main rooms and their neighbours from rooms placed by hand.
    static void Join(G* g, std::vector<Rect> rooms) {
        // The steps run in this order because each works on what the ones before it left in g:
        // main rooms out of allRooms, neighbour pairs, halls, then the small rooms that the halls
        // cross. Scattering and separation are skipped, so the rooms stay exactly where the test
        // put them.
        g->allRooms = std::move(rooms);
        g->MarkMainRooms();
        g->FindNeighbors();
        g->GenerateHallLines();
        g->FindSecondaryRooms();
    }
};

// True when v has no fractional part, for negative values too.
bool Whole(float v) {
    return std::floor(v) == v;
}

}  // namespace

TEST_F(RoomGeneratorTest, SeparationSettlesForManySeeds) {
    // The largest result of SeprateRooms over all 500 seeds; the limit is checked once, after the
    // loop.
    int most = 0;
    for (int seed = 0; seed < 500; ++seed) {
        engine::Random::InitState(seed);
        G* g = Fresh();
        g->RandomAddRooms();
        most = std::max(most, g->SeprateRooms());
        // Starting j at i + 1 tests each pair once and never a room against itself.
        for (std::size_t i = 0; i < g->allRooms.size(); ++i)
            for (std::size_t j = i + 1; j < g->allRooms.size(); ++j)
                ASSERT_FALSE(G::Overlaps(g->allRooms[i], g->allRooms[j])) << seed;
        engine::DestroyImmediate(g->sceneObject());
    }
    EXPECT_LT(most, 100);
}

TEST_F(RoomGeneratorTest, LayoutsFromManySeedsAreSeparatedJoinedAndRasterised) {
    for (int seed = 0; seed < 40; ++seed) {
        SCOPED_TRACE(seed);
        engine::Random::InitState(seed);
        G* g = Fresh();
        g->GenerateRoom();
        g->FillTilemap();
        // 50 is the default RoomCount, which this test leaves alone.
        ASSERT_EQ(g->allRooms.size(), 50u);
        for (std::size_t i = 0; i < g->allRooms.size(); ++i) {
            const Rect& a = g->allRooms[i];
            // Whole corners matter to the raster checks below, which cast x and y to int to find a
            // cell; a fraction would be cut off there.
            EXPECT_TRUE(Whole(a.x) && Whole(a.y)) << a.x << "," << a.y;
            for (std::size_t j = i + 1; j < g->allRooms.size(); ++j)
                EXPECT_FALSE(G::Overlaps(a, g->allRooms[j])) << i << " and " << j;
        }
        // The limit is strict: with whole sizes, 22 by 22 is the smallest main room, and a room
        // that is long but narrow does not count.
        for (const Rect& m : g->mainRooms) EXPECT_TRUE(m.width > 21 && m.height > 21);
        // Two main rooms or more are always joined by some hall.
        if (g->mainRooms.size() >= 2) {
            EXPECT_FALSE(g->halls.empty());
        }
        for (const Rect& s : g->secondaryRoom)
            EXPECT_EQ(std::find(g->mainRooms.begin(), g->mainRooms.end(), s), g->mainRooms.end());
        // The raster: main rooms drawn last and whole, the box no larger than the rectangles.
        float minX = 1e9f, minY = 1e9f, maxX = 0, maxY = 0;
        // The box is taken over every room, also those that are neither main nor secondary and so
        // leave no mark in the raster.
        for (const auto* list : {&g->halls, &g->allRooms}) {
            for (const Rect& r : *list) {
                minX = std::min(minX, r.x), minY = std::min(minY, r.y);
                maxX = std::max(maxX, r.x + r.width), maxY = std::max(maxY, r.y + r.height);
            }
        }
        // The raster is indexed by x first and then y, with the cell (minX, minY) at [0][0].
        ASSERT_EQ(g->TileMapData.size(), static_cast<std::size_t>(maxX - minX));
        ASSERT_EQ(g->TileMapData[0].size(), static_cast<std::size_t>(maxY - minY));
        for (const Rect& m : g->mainRooms)
            for (int x = static_cast<int>(m.x); x < m.x + m.width; ++x)
                for (int y = static_cast<int>(m.y); y < m.y + m.height; ++y)
                    ASSERT_EQ(g->TileMapData[x - static_cast<int>(minX)][y - static_cast<int>(minY)],
                              T::MainRoom);
        EXPECT_FALSE(Logged(engine::LogType::Warning, "separation passes"));
        engine::DestroyImmediate(g->sceneObject());
    }
}

TEST_F(RoomGeneratorTest, WithoutTwoMainRoomsThereAreNoHallsAndTheRasterSpansTheRooms) {
    for (int mains : {0, 1}) {
        SCOPED_TRACE(mains);
        G* g = Fresh();
        // Both rooms are under the main room limit, so the first round has no main room; the 25 by
        // 25 room added in the second round is the only one.
        std::vector<Rect> rooms = {{5, 7, 10, 12}, {20, 3, 9, 9}};
        if (mains) rooms.push_back({40, 40, 25, 25});
        Join(g, rooms);
        EXPECT_EQ(g->mainRooms.size(), static_cast<std::size_t>(mains));
        EXPECT_TRUE(g->neighborRoomCollection.empty());
        EXPECT_TRUE(g->halls.empty());
        EXPECT_TRUE(g->secondaryRoom.empty());
        g->FillTilemap();
        // The small rooms span x 5 to 29 and y 3 to 19, which gives 24 by 16. The main room pushes
        // both far edges to 65, which gives 60 by 62.
        ASSERT_EQ(g->TileMapData.size(), mains ? 60u : 24u);
        ASSERT_EQ(g->TileMapData[0].size(), mains ? 62u : 16u);
        std::size_t marked = 0;
        for (const auto& column : g->TileMapData)
            for (T t : column) marked += t != T::Empty;
        // Only the main room is drawn, 25 * 25 = 625 cells; the small rooms widen the raster but
        // stay Empty in it.
        EXPECT_EQ(marked, mains ? 625u : 0u);
    }
    // Nothing at all to draw: an empty raster.
    G* g = Fresh();
    g->FillTilemap();
    EXPECT_TRUE(g->TileMapData.empty());
}

TEST_F(RoomGeneratorTest, HallsBetweenNeighbours) {
    struct Case {
        const char* what;
        Rect a, b;
        // Empty for straight halls, which must not draw at all.
        std::vector<float> draws;  // the L-shaped hall's one draw
        std::vector<Rect> halls;
    };
    // Straight halls fill the gap: from x = 25 to x = 30 is 5 wide, and rows 21 to 23 lie inside
    // the shared rows 2 to 24. The L cases join the centres (11, 11) and (51, 51): the level arm
    // is 40 plus the hall width of 3, the upright one 40. A draw of 1 puts the level arm at the
    // first room's height, 0.5 at the second's. Swapping the rooms of a straight case must give
    // the same hall.
    const Case cases[] = {
        {"rows overlap: horizontal", {0, 0, 25, 25}, {30, 2, 25, 25}, {}, {{25, 21, 5, 3}}},
        {"rows overlap, right to left", {30, 2, 25, 25}, {0, 0, 25, 25}, {}, {{25, 21, 5, 3}}},
        {"columns overlap: vertical", {0, 0, 25, 25}, {2, 40, 25, 25}, {}, {{21, 25, 3, 15}}},
        {"columns overlap, downwards", {2, 40, 25, 25}, {0, 0, 25, 25}, {}, {{21, 25, 3, 15}}},
        {"L, across first", {0, 0, 22, 22}, {40, 40, 22, 22}, {1.0f}, {{11, 11, 43, 3}, {51, 11, 3, 40}}},
        {"L, up first", {0, 0, 22, 22}, {40, 40, 22, 22}, {0.5f}, {{11, 51, 43, 3}, {11, 11, 3, 40}}},
        {"L, downwards", {0, 40, 22, 22}, {40, 0, 22, 22}, {1.0f}, {{11, 51, 43, 3}, {51, 11, 3, 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case and before Join, so that it sees every draw the halls cause.
        jextest::ScriptedDraws draws;
        for (float v : c.draws) draws.Float(0, 1, v);
        G* g = Fresh();
        Join(g, {c.a, c.b});
        // Two rooms make one pair, not one for each direction.
        ASSERT_EQ(g->neighborRoomCollection.size(), 1u);
        EXPECT_EQ(g->halls, c.halls);
        EXPECT_EQ(draws.seen().size(), c.draws.size());
        EXPECT_TRUE(draws.mismatches().empty());
    }
}

TEST_F(RoomGeneratorTest, AStraightHallIsRasterisedBetweenItsRooms) {
    // With an empty script this only records, and the last line of the test shows that a straight
    // hall asked for no draw.
    jextest::ScriptedDraws none;
    G* g = Fresh();
    // A small room crossed by the hall becomes a secondary room; one beside it does not.
    Join(g, {{0, 0, 25, 25}, {30, 2, 25, 25}, {26, 20, 2, 2}, {26, 26, 2, 2}});
    ASSERT_EQ(g->halls, (std::vector<Rect>{{25, 21, 5, 3}}));
    EXPECT_EQ(g->secondaryRoom, (std::vector<Rect>{{26, 20, 2, 2}}));
    g->FillTilemap();
    // The width comes from the right main room, 30 + 25 = 55. The height comes from the small room
    // beside the hall, 26 + 2 = 28, although that room is not drawn.
    ASSERT_EQ(g->TileMapData.size(), 55u);
    ASSERT_EQ(g->TileMapData[0].size(), 28u);
    auto at = [&](int x, int y) { return g->TileMapData[x][y]; };
    EXPECT_EQ(at(0, 0), T::MainRoom);
    EXPECT_EQ(at(24, 24), T::MainRoom);
    // This cell and (29, 23) are opposite corners of the hall, which covers x 25 to 29 and y 21 to
    // 23.
    EXPECT_EQ(at(25, 21), T::Hall);
    EXPECT_EQ(at(29, 23), T::Hall);
    EXPECT_EQ(at(26, 20), T::HallRoom);  // the secondary room's cells win over the hall's
    EXPECT_EQ(at(27, 21), T::HallRoom);
    EXPECT_EQ(at(28, 21), T::Hall);
    EXPECT_EQ(at(27, 26), T::Empty);  // a room beside the hall is no secondary room
    EXPECT_EQ(at(27, 24), T::Empty);
    EXPECT_EQ(at(30, 2), T::MainRoom);
    EXPECT_EQ(at(30, 1), T::Empty);
    EXPECT_TRUE(none.seen().empty());
}

TEST_F(RoomGeneratorTest, ScatteringDrawsAPointThenAWidthThenAHeightPerRoom) {
    jextest::ScriptedDraws draws;
    // u1 = 0.25 turns a quarter, r = 0.5 + 0.75 folds back to 0.75: the point (0, 45).
    draws.Float(0, 1, 0.25f).Float(0, 1, 0.5f).Float(0, 1, 0.75f).Int(9, 30, 12).Int(9, 30, 29);
    // All three floats are 0, so the radius is 0 and the room lands on the centre of the scatter,
    // (60, 60).
    draws.Float(0, 1, 0.0f).Float(0, 1, 0.0f).Float(0, 1, 0.0f).Int(9, 30, 9).Int(9, 30, 10);
    G* g = Fresh();
    // Two rooms use up exactly the ten scripted draws, so none may be left pending.
    g->RoomCount = 2;
    g->RandomAddRooms();
    // The streamed part is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(draws.mismatches().empty()) << draws.mismatches().front();
    EXPECT_EQ(draws.pending(), 0u);
    // The scatter is centred on (60, 60), so the point (0, 45) becomes (60, 105). The point is
    // used as the room's corner, not its middle.
    EXPECT_EQ(g->allRooms, (std::vector<Rect>{{60, 105, 12, 29}, {60, 60, 9, 10}}));
}

TEST_F(RoomGeneratorTest, AnotherRunStartsFromNothing) {
    engine::Random::InitState(3);
    G* twice = Fresh();
    twice->GenerateRoom();
    // Seed 4 is set again before the second object runs, so the two can differ only by what the
    // run with seed 3 left behind.
    engine::Random::InitState(4);
    twice->GenerateRoom();
    twice->FillTilemap();
    engine::Random::InitState(4);
    G* once = Fresh();
    once->GenerateRoom();
    once->FillTilemap();
    EXPECT_EQ(twice->allRooms, once->allRooms);
    EXPECT_EQ(twice->halls, once->halls);
    EXPECT_EQ(twice->neighborRoomCollection, once->neighborRoomCollection);
    EXPECT_EQ(twice->TileMapData, once->TileMapData);
}

TEST_F(RoomGeneratorTest, TheSharedInstanceAndItsSettings) {
    G* g = G::GetInstance();
    EXPECT_EQ(G::GetInstance(), g);
    EXPECT_EQ(G::gameobject()->name(), "RoomGeneratorProd");
    EXPECT_EQ(g->RoomCount, 50);
    EXPECT_FLOAT_EQ(g->MainRoomMulValue, 0.7f);
    EXPECT_FLOAT_EQ(g->multiper, 1.1f);
    EXPECT_EQ(g->HallWidth, 3);
    // Its settings travel with a copy of its object, as a template carries them.
    g->RoomCount = 7;
    g->HallWidth = 5;
    // The copy is taken after the settings were changed, so 7 and 5 can only have come from the
    // object and not from the defaults.
    auto* copy = engine::SceneObject::Instantiate(*G::gameobject())->GetComponent<G>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->RoomCount, 7);
    EXPECT_EQ(copy->HallWidth, 5);
    // Once the shared object is gone, GetInstance has to supply another one and must not pick up
    // the copy that is still in the scene.
    engine::DestroyImmediate(G::gameobject());
    EXPECT_NE(G::GetInstance(), nullptr);
    EXPECT_NE(G::GetInstance(), copy);
}
