// The path finder's rules: neighbours, the step rule, estimates and overrides, ties, the boat, the
// nearby-cell queries and the region split.
#include <gtest/gtest.h>

#include <climits>

#include "dungeon/AStar.h"
#include "dungeon/DungenonGrid.h"
#include "tests/dungeon/FloorText.h"
#include "tests/dungeon/MapText.h"
#include "tests/support/TestEngine.h"

namespace {

using jex::AStar;
using jex::AStarGrid;
using jex::MetaType;
using jex::Node;
using jex::Vector2Int;
using V = std::vector<Vector2Int>;

class AStarTest : public jextest::EngineTest {};

std::unique_ptr<AStarGrid> Map(const std::vector<std::string>& rows) {
    auto metas = jextest::Metas(rows);
    return std::make_unique<AStarGrid>(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()),
                                       &metas);
}

std::optional<V> Path(AStarGrid& g, Vector2Int from, Vector2Int to) {
    auto p = AStar::FindPath(*g.GetNodeFromPosition(from.x, from.y), *g.GetNodeFromPosition(to.x, to.y), g);
    if (!p) return std::nullopt;
    V out;
    for (Node* n : *p) out.emplace_back(n->m_x, n->m_y);
    return out;
}

TEST_F(AStarTest, StraightPathsAndTheSameNode) {
    auto g = Map({"..."});
    EXPECT_EQ(Path(*g, {0, 0}, {2, 0}), (V{{1, 0}, {2, 0}}));
    EXPECT_EQ(Path(*g, {0, 0}, {0, 0}), V{});
    auto blocked = Map({"..#"});
    EXPECT_EQ(Path(*blocked, {1, 0}, {2, 0}), std::nullopt);  // a Block target, adjacent
    auto cut = Map({".#."});
    EXPECT_EQ(Path(*cut, {0, 0}, {2, 0}), std::nullopt);
    std::vector<MetaType> none;
    AStarGrid plain(3, 2, nullptr);
    EXPECT_EQ(plain.GetNodes().size(), 6u);
    EXPECT_EQ(plain.GetNodes()[4].m_x, 1);
    EXPECT_EQ(plain.GetNodes()[4].m_y, 1);
    EXPECT_EQ(plain.GetNodes()[4].ToString(), "x:1,y:1");
    AStarGrid shortMetas(3, 1, &none);
    EXPECT_EQ(shortMetas.GetNodes()[2].m_metaType, MetaType::None);
}

TEST_F(AStarTest, DungeonFloorsBlockRockAndFlipRows) {
    jex::DungenonGrid floor;
    jextest::Draw(floor, {"#####", "#..I#", "#.#.#", "#...#", "#####"});
    AStarGrid g(floor);
    EXPECT_EQ(g.flipY, -1);
    EXPECT_EQ(g.GetNodeFromPosition(0, 0)->m_metaType, MetaType::Block);
    EXPECT_EQ(g.GetNodeFromPosition(3, 1)->m_metaType, MetaType::None);  // an item is open ground
    // Neighbours in order (x-1, y), (x, y+1), (x, y-1), (x+1, y) with flipY -1.
    auto c = g.GetConnections(*g.GetNodeFromPosition(1, 1));
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[1], g.GetNodeFromPosition(1, 2));
    EXPECT_EQ(c[2], g.GetNodeFromPosition(1, 0));
    EXPECT_EQ(Path(g, {1, 1}, {3, 3}), (V{{1, 2}, {1, 3}, {2, 3}, {3, 3}}));
    jex::DungenonGrid unsized;
    AStarGrid empty(unsized);
    EXPECT_TRUE(empty.GetNodes().empty());
    EXPECT_EQ(empty.GetNodeFromPosition(0, 0), nullptr);
}

TEST_F(AStarTest, TiesGoToTheEarliestEntry) {
    // From the middle of an open 3 x 3 block to a corner: two equal routes; the neighbour appended
    // first ((x-1, y) before (x, y-1)) leads.
    auto g = Map({"...", "...", "..."});
    EXPECT_EQ(Path(*g, {1, 1}, {0, 0}), (V{{0, 1}, {0, 0}}));
    EXPECT_EQ(Path(*g, {1, 1}, {2, 2}), (V{{1, 2}, {2, 2}}));
    EXPECT_EQ(Path(*g, {0, 0}, {2, 2}), (V{{0, 1}, {0, 2}, {1, 2}, {2, 2}}));
    // Flipped, (x, y+1) comes before (x, y-1) and still before (x+1, y).
    g->flipY = -1;
    EXPECT_EQ(Path(*g, {1, 1}, {0, 0}), (V{{0, 1}, {0, 0}}));
    EXPECT_EQ(Path(*g, {1, 1}, {2, 2}), (V{{1, 2}, {2, 2}}));
    EXPECT_EQ(Path(*g, {1, 1}, {2, 0}), (V{{1, 0}, {2, 0}}));
}

TEST_F(AStarTest, TheSeaIsEnteredOnlyOnTheBoat) {
    auto g = Map({"..~~", "..~~"});
    EXPECT_EQ(Path(*g, {0, 0}, {3, 0}), std::nullopt);  // boat hidden
    g->boatVisible = true;
    g->boatx = 2;
    g->boaty = 1;
    EXPECT_EQ(Path(*g, {0, 0}, {3, 0}), (V{{0, 1}, {1, 1}, {2, 1}, {2, 0}, {3, 0}}));
    g->boatVisible = false;
    EXPECT_EQ(Path(*g, {0, 0}, {3, 0}), std::nullopt);
    // Sea to land is allowed, at 999999 a step.
    auto p = AStar::FindPath(*g->GetNodeFromPosition(3, 0), *g->GetNodeFromPosition(0, 0), *g);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->back()->gCost, AStar::kOtherKind + 1 + 1);
    EXPECT_EQ(g->GetNodeFromPosition(1, 0)->gCost, AStar::kOtherKind + 1);
}

TEST_F(AStarTest, EstimateOverridesAndTheExceptSet) {
    auto g = Map({"....", "...."});
    g->AddEstimate(3, 0, 7);
    g->AddEstimate(3, 0, 100);  // the first value stays
    EXPECT_TRUE(g->IsEstimated(3, 0));
    EXPECT_EQ(g->GetEstimateValue(3, 0), 7);
    EXPECT_EQ(g->GetEstimateValue(1, 1), 0);
    ASSERT_TRUE(Path(*g, {0, 1}, {3, 0}));
    // The target's override is every node's heuristic.
    EXPECT_EQ(g->GetNodeFromPosition(1, 1)->hCost, 7);
    EXPECT_EQ(g->GetNodeFromPosition(1, 0)->hCost, 7);
    EXPECT_FALSE(g->IsExcept(1, 0));
    g->AddExcept(1, 0);
    g->AddExcept(1, 1);
    EXPECT_EQ(Path(*g, {0, 0}, {3, 0}), std::nullopt);
    EXPECT_EQ(g->GetNearbyWalkableNode4(0, 0).size(), 2u);  // the except set does not apply here
    g->RemoveExcept(1, 1);
    EXPECT_EQ(Path(*g, {0, 0}, {3, 0}), (V{{0, 1}, {1, 1}, {2, 1}, {2, 0}, {3, 0}}));
    // Costs wrap as 32-bit arithmetic does: no signed overflow with huge overrides.
    g->AddEstimate(2, 1, INT_MAX);
    ASSERT_TRUE(Path(*g, {0, 0}, {3, 0}));
}

TEST_F(AStarTest, EachSearchStartsFromAFreshStart) {
    auto g = Map({"...."});
    Node& s = *g->GetNodeFromPosition(0, 0);
    s.gCost = 500;
    s.hCost = 3;
    s.m_parent = g->GetNodeFromPosition(1, 0);
    ASSERT_TRUE(Path(*g, {0, 0}, {3, 0}));
    EXPECT_EQ(s.gCost, 0);
    EXPECT_EQ(s.hCost, 0);
    EXPECT_EQ(s.m_parent, nullptr);
    EXPECT_EQ(g->GetNodeFromPosition(3, 0)->gCost, 3);
    EXPECT_EQ(g->GetNodeFromPosition(3, 0)->m_parent, g->GetNodeFromPosition(2, 0));
}

TEST_F(AStarTest, NodesOfAnotherGridAreRefused) {
    auto a = Map({"..."});
    auto b = Map({"..."});
    Node loose(0, 0, MetaType::None);
    EXPECT_THROW(AStar::FindPath(loose, *a->GetNodeFromPosition(1, 0), *a), std::invalid_argument);
    EXPECT_THROW(AStar::FindPath(*a->GetNodeFromPosition(0, 0), *b->GetNodeFromPosition(1, 0), *a),
                 std::invalid_argument);
}

TEST_F(AStarTest, NodeKinds) {
    Node n(1, 2, MetaType::Sea);
    EXPECT_TRUE(n.walkable());
    EXPECT_TRUE(n.sea());
    EXPECT_EQ(n.cost(), 0);
    n.SetWalkable(true);
    EXPECT_EQ(n.m_metaType, MetaType::None);
    n.SetWalkable(false);
    EXPECT_EQ(n.cost(), 1);
    EXPECT_FALSE(n.walkable());
    n.gCost = INT_MAX;
    n.hCost = 1;
    EXPECT_EQ(n.fCost(), INT_MIN);
    // A grid node's kind change reaches the search.
    auto g = Map({"..."});
    g->GetNodeFromPosition(1, 0)->SetWalkable(false);
    EXPECT_EQ(Path(*g, {0, 0}, {2, 0}), std::nullopt);
}

TEST_F(AStarTest, NearbyCells) {
    auto g = Map({"#####", "#####", "##.##", "#####", "#####"});
    auto at = [&](int x, int y) { return g->GetNodeFromPosition(x, y); };
    EXPECT_TRUE(g->GetNearbyWalkableNode(2, 2).empty());  // only radii 1 to 4 are looked at
    // Nothing walkable within radius 4 of (2, 2) once its own cell is rock too.
    at(2, 2)->SetWalkable(false);
    EXPECT_TRUE(g->GetNearbyWalkableNode(2, 2).empty());
    at(2, 2)->SetWalkable(true);
    // (2, 2) is at radius 2 of (0, 0) diagonally ... and (4, 0) hides nothing at radius 3.
    auto r = g->GetNearbyWalkableNode(0, 0);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0], at(2, 2));
    at(3, 0)->SetWalkable(true);  // radius 3 along the row: hidden by the radius-2 find
    EXPECT_EQ(g->GetNearbyWalkableNode(0, 0).size(), 1u);
    EXPECT_EQ(g->GetNearbyWalkableNode4(2, 1), std::vector<Node*>{at(2, 2)});
    EXPECT_EQ(g->GetNearbyWalkableNodeByDir(2, 1, 1), at(2, 2));
    EXPECT_EQ(g->GetNearbyWalkableNodeByDir(2, 3, 3), at(2, 2));
    EXPECT_EQ(g->GetNearbyWalkableNodeByDir(2, 2, 9), at(2, 2));  // any other code: the cell itself
    EXPECT_EQ(g->GetNearbyWalkableNodeByDir(1, 2, 4), at(2, 2));
    EXPECT_EQ(g->GetNearbyWalkableNodeByDir(1, 2, 2), nullptr);
    // The first Block or Sea cell in the direction, or the last cell inside.
    auto land = Map({"....", ".~..", "...."});
    EXPECT_EQ(land->GetUnwalkableNodeByDir(1, 2, 0), nullptr);
    EXPECT_EQ(land->GetUnwalkableNodeByDir(1, 2, 5), nullptr);
    EXPECT_EQ(land->GetUnwalkableNodeByDir(1, 2, 1), land->GetNodeFromPosition(1, 1));
    EXPECT_EQ(land->GetUnwalkableNodeByDir(0, 0, 2), land->GetNodeFromPosition(3, 0));
    EXPECT_EQ(land->GetUnwalkableNodeByDir(3, 0, 2), land->GetNodeFromPosition(3, 0));
    land->flipY = -1;
    EXPECT_EQ(land->GetUnwalkableNodeByDir(2, 0, 1), land->GetNodeFromPosition(2, 2));
    EXPECT_EQ(land->GetNearbyWalkableNodeByDir(2, 0, 1), nullptr);  // (0, +1) flipped leaves the grid
}

TEST_F(AStarTest, BoatNode) {
    auto g = Map({"..~"});
    EXPECT_EQ(g->GetBoatNode(), nullptr);
    g->boatVisible = true;
    g->boatx = 2;
    EXPECT_EQ(g->GetBoatNode(), g->GetNodeFromPosition(2, 0));
    g->boatx = 7;
    EXPECT_EQ(g->GetBoatNode(), nullptr);
}

TEST_F(AStarTest, RegionsSplitTheSearchAtTheBoat) {
    const std::vector<std::string> rows = {
        "..~~~..",  //
        "..~#~..",  //
        "..~~~..",  //
        "#######",  //
        "..~~~..",
    };
    auto regions = jextest::Regions(rows);
    auto metas = jextest::Metas(rows);
    AStarGrid g(7, 5, &metas, regions);
    EXPECT_TRUE(g.IsPolygonValid());
    EXPECT_EQ(g.PolygonTypeOf(g.PolygonIdOf(3, 0)), MetaType::Sea);
    EXPECT_EQ(g.PolygonIdOf(3, 1), "");
    EXPECT_EQ(g.PolygonTypeOf("nope"), MetaType::Block);
    auto walk = g.GetConnectionPolygons(0, 0, 6, 0);
    ASSERT_TRUE(walk);
    EXPECT_EQ(walk->size(), 3u);
    // The boat in the lower sea: that is not the sea the walk crosses.
    g.boatVisible = true;
    g.boatx = 3;
    g.boaty = 4;
    EXPECT_EQ(Path(g, {0, 0}, {6, 0}), std::nullopt);
    // In the upper sea: the way to the boat, then on from it.
    g.boatx = 2;
    g.boaty = 1;
    auto p = Path(g, {0, 0}, {6, 0});
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->front() == Vector2Int(1, 0) || p->front() == Vector2Int(0, 1));
    EXPECT_EQ(std::count(p->begin(), p->end(), Vector2Int(2, 1)), 1);
    EXPECT_EQ(p->back(), Vector2Int(6, 0));
    for (std::size_t i = 1; i < p->size(); ++i)
        EXPECT_EQ(std::abs((*p)[i].x - (*p)[i - 1].x) + std::abs((*p)[i].y - (*p)[i - 1].y), 1);
    // No region holds a Block start: no walk.
    EXPECT_EQ(Path(g, {0, 3}, {6, 0}), std::nullopt);
    g.boatVisible = false;
    EXPECT_EQ(Path(g, {0, 0}, {6, 0}), std::nullopt);
    EXPECT_EQ(Path(g, {0, 0}, {1, 2}), (V{{0, 1}, {0, 2}, {1, 2}}));  // no sea on the walk
}

TEST_F(AStarTest, RegionWalkTest) {
    auto regions = jextest::Regions({"..~.."});
    auto metas = jextest::Metas({"..~.."});
    AStarGrid g(5, 1, &metas, regions);
    AStarGrid none(5, 1, &metas);
    EXPECT_FALSE(AStar::Walkable(std::vector<std::string>{"r1"}, none));
    EXPECT_TRUE(AStar::Walkable(std::vector<std::string>{"r1"}, g));
    auto walk = *g.GetConnectionPolygons(0, 0, 4, 0);
    EXPECT_FALSE(AStar::Walkable(walk, g));
    g.boatVisible = true;
    g.boatx = 2;
    EXPECT_TRUE(AStar::Walkable(walk, g));
    EXPECT_EQ(Path(g, {0, 0}, {4, 0}), (V{{1, 0}, {2, 0}, {3, 0}, {4, 0}}));
}

}  // namespace
