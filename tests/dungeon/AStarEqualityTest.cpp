// The fast search against the plain one, node for node: on a few hundred random small maps with sea,
// the boat, cells shut out and estimate overrides changed between searches, both give the same paths
// and leave the same gCost, hCost and parent in every node.
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "dungeon/AStar.h"
#include "dungeon/literal/AStarLiteral.h"
#include "tests/dungeon/MapText.h"
#include "tests/support/TestEngine.h"

namespace {

using jex::AStarGrid;
using jex::MetaType;
using jex::Node;

// Builds two identical grids per random map, hands one to the literal search and the other to the
// fast one, and compares the results after each of twelve searches. The grids live for the whole
// map, so node costs, parents, shut-out cells and estimates carry over from search to search. Each
// change must therefore reach both grids, with its random values drawn once beforehand.
class AStarEqualityTest : public jextest::EngineTest {};

std::string Where(int map, int search) {
    return "map " + std::to_string(map) + ", search " + std::to_string(search);
}

// Parents point into their own grid, so pointers from two grids never match; indexes do, with -1
// for no parent.
std::int32_t ParentIndex(const AStarGrid& g, const Node& n) {
    return n.m_parent ? g.IndexOf(*n.m_parent) : -1;
}

TEST_F(AStarEqualityTest, FastSearchEqualsThePlainSearch) {
    int searches = 0, found = 0, viaBoat = 0;
    for (int map = 0; map < 400; ++map) {
        // Seeding from the map number lets a failing map be replayed without the ones before it.
        // An added or moved pick shifts every later draw in that map.
        std::mt19937 rng(static_cast<std::uint32_t>(map) * 7919u + 17u);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        const int W = pick(1, 12), H = pick(1, 12);
        const int block = pick(0, 35), sea = pick(0, 45);
        std::vector<std::string> rows(static_cast<std::size_t>(H),
                                      std::string(static_cast<std::size_t>(W), '.'));
        for (auto& r : rows)
            for (auto& c : r) {
                int v = pick(0, 99);
                // With block 20 and sea 30, v 0-19 gives rock, 20-49 sea and 50-99 open ground.
                // The two shares total at most 80, so open ground always keeps a chance.
                c = v < block ? '#' : v < block + sea ? '~' : '.';
            }
        // Maps 3, 7, 11 and so on search with regions; the rest pass null.
        const bool withRegions = map % 4 == 3;
        auto regions = withRegions ? jextest::Regions(rows) : nullptr;
        auto metas = jextest::Metas(rows);
        AStarGrid plain(W, H, &metas, regions), fast(W, H, &metas, regions);
        // The sign changes the order of neighbours, and so which of two equal routes wins.
        const int flip = pick(0, 1) ? 1 : -1;
        plain.flipY = fast.flipY = flip;
        auto both = [&](auto&& change) {
            change(plain);
            change(fast);
        };
        for (int search = 0; search < 12; ++search, ++searches) {
            // Changes between searches, the same on both grids.
            const int what = pick(0, 9);
            // Positions reach one cell past each edge. About one v in ten lies within 3 of
            // INT_MAX, so that cost sums wrap.
            const int x = pick(-1, W), y = pick(-1, H),
                      v = pick(0, 9) == 0 ? INT_MAX - pick(0, 3) : pick(-3, 12);
            // Values 7 to 9 match no branch, so about three searches in ten run on the state just
            // as the last one left it.
            if (what == 0) both([&](AStarGrid& g) { g.AddExcept(x, y); });
            if (what == 1) both([&](AStarGrid& g) { g.RemoveExcept(x, y); });
            if (what == 2 || what == 3) both([&](AStarGrid& g) { g.AddEstimate(x, y, v); });
            if (what == 4) {
                const bool visible = pick(0, 3) != 0;
                const int bx = pick(-1, W), by = pick(-1, H);
                both([&](AStarGrid& g) {
                    g.boatVisible = visible;
                    g.boatx = bx;
                    g.boaty = by;
                });
            }
            if (what == 5 && plain.Inside(x, y)) {
                const bool walk = pick(0, 1);
                both([&](AStarGrid& g) { g.GetNodeFromPosition(x, y)->SetWalkable(walk); });
            }
            if (what == 6 && plain.Inside(x, y)) {
                // What a script may write into a node between searches.
                const int gc = pick(-50, 50), hc = pick(-50, 50);
                both([&](AStarGrid& g) {
                    g.GetNodeFromPosition(x, y)->gCost = gc;
                    g.GetNodeFromPosition(x, y)->hCost = hc;
                });
            }
            // Start and target may coincide or be rock; then too both searches must agree.
            const int sx = pick(0, W - 1), sy = pick(0, H - 1), tx = pick(0, W - 1), ty = pick(0, H - 1);
            auto a = jex::literal::FindPath(*plain.GetNodeFromPosition(sx, sy),
                                            *plain.GetNodeFromPosition(tx, ty), plain);
            auto b = jex::AStar::FindPath(*fast.GetNodeFromPosition(sx, sy),
                                          *fast.GetNodeFromPosition(tx, ty), fast);
            // This has to be an ASSERT: b is dereferenced below on the strength of a alone.
            ASSERT_EQ(a.has_value(), b.has_value()) << Where(map, search);
            if (a) {
                ++found;
                ASSERT_EQ(a->size(), b->size()) << Where(map, search);
                for (std::size_t i = 0; i < a->size(); ++i)
                    ASSERT_EQ(plain.IndexOf(*(*a)[i]), fast.IndexOf(*(*b)[i]))
                        << Where(map, search) << ", step " << i;
                for (Node* n : *a) viaBoat += n->m_x == plain.boatx && n->m_y == plain.boaty && n->sea();
            }
            // Runs without a path too, since a failed search also leaves values behind for the
            // next.
            for (std::size_t i = 0; i < plain.GetNodes().size(); ++i) {
                const Node& p = plain.GetNodes()[i];
                const Node& f = fast.GetNodes()[i];
                ASSERT_EQ(p.gCost, f.gCost) << Where(map, search) << ", node " << p.ToString();
                ASSERT_EQ(p.hCost, f.hCost) << Where(map, search) << ", node " << p.ToString();
                ASSERT_EQ(ParentIndex(plain, p), ParentIndex(fast, f))
                    << Where(map, search) << ", node " << p.ToString();
            }
        }
    }
    // The maps are varied enough to mean something.
    EXPECT_GT(found, searches / 4);
    // Without enough paths over the boat's sea cell, the boat rules would go almost uncompared.
    EXPECT_GT(viaBoat, 5);
}

}  // namespace
