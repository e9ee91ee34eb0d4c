// The world map's region polygons: the builder, the walk between regions, the queries, and the stored
// form with what loading refuses.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "dungeon/TiledPolygons.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/AssetBundleWriter.h"
#include "tests/dungeon/MapText.h"
#include "tests/dungeon/ScriptedDraws.h"
#include "tests/support/TestEngine.h"

namespace {

using jex::MetaType;
using jex::Vector2Int;
using jex::TiledImport::TiledPolygon;
using jex::TiledImport::TiledPolygons;
using jextest::Regions;
using Ids = std::vector<std::string>;

// Builds region sets in two ways and questions them: Regions turns rows of text into polygons
// through the real builder, while Stored writes JSON by hand for graphs no map would produce.
// Walks are checked against PlainIsConnection, a simple recursive search that serves as the
// reference. Stored forms go through Load, and a refused one must give null and leave its reason
// in the engine's error log. Region ids follow the order of creation, so tests can name r1, r2 and
// r3 directly.
class RegionsTest : public jextest::EngineTest {
  protected:
    static std::shared_ptr<TiledPolygons> Load(const std::string& json) {
        auto b = std::span(reinterpret_cast<const std::uint8_t*>(json.data()), json.size());
        return TiledPolygons::FromBytes(b);
    }
};

// A region set given directly: id, kind, cells, connections.
struct R {
    // Used both as the dictionary key and as the stored guid, so the two agree in whatever Stored
    // writes.
    std::string id;
    int meta;
    std::vector<Vector2Int> cells;
    // Kept in the order the walk will try them. Links go one way, and may name a region that does
    // not exist.
    Ids links;
};
nlohmann::json Stored(const std::vector<R>& regions) {
    // Keys and values are parallel arrays, the nth key belonging to the nth value. Starting from
    // json::array() keeps an empty list as [] where a default json would be null.
    nlohmann::json keys = nlohmann::json::array(), values = nlohmann::json::array();
    for (const auto& r : regions) {
        nlohmann::json pts = nlohmann::json::array();
        for (auto p : r.cells) pts.push_back({{"x", p.x}, {"y", p.y}});
        keys.push_back(r.id);
        values.push_back({{"meta", r.meta}, {"guid", r.id}, {"_points", pts}, {"_connections", r.links}});
    }
    return {{"Width", 100}, {"Height", 100}, {"_polygons", {{"_keys", keys}, {"_values", values}}}};
}

TEST_F(RegionsTest, BuildingARowOfLandSeaLand) {
    auto p = Regions({".~."}, false);
    ASSERT_EQ(p->_polygons.size(), 3u);
    const TiledPolygon& land1 = **p->_polygons.find("r1");
    const TiledPolygon& sea = **p->_polygons.find("r2");
    const TiledPolygon& land2 = **p->_polygons.find("r3");
    EXPECT_EQ(sea.meta, MetaType::Sea);
    // The scan runs left to right, so the sea meets r1 before r3, and the connection list keeps
    // that order.
    EXPECT_EQ(sea.connections->items(), (Ids{"r1", "r3"}));
    EXPECT_EQ(land1.connections->items(), Ids{"r2"});
    EXPECT_EQ(land2.connections->items(), Ids{"r2"});
    // A land's seaBorder holds the sea cell it touches, not its own edge cell, so both lands list
    // the same (1, 0).
    EXPECT_EQ(land1.seaBorder.items(), (std::vector<Vector2Int>{{1, 0}}));
    EXPECT_EQ(land2.seaBorder.items(), (std::vector<Vector2Int>{{1, 0}}));
    EXPECT_TRUE(p->Contains(MetaType::Sea));
    EXPECT_FALSE(p->Contains(MetaType::Block));
}

TEST_F(RegionsTest, AUShapeMergesWhenItsBottomJoinsTheArms) {
    // The arms begin as separate regions and only meet in the bottom row. The merged one holds 7
    // cells, 9 less the two blocks.
    auto p = Regions({".#.", ".#.", "..."});
    ASSERT_EQ(p->_polygons.size(), 1u);
    EXPECT_EQ(p->_polygons.entries()[0].second->points.size(), 7u);
    EXPECT_EQ(p->PolygonIdOf(0, 0), p->PolygonIdOf(2, 0));
    // Invariants: every open cell in exactly one region, connections symmetric, no lonely sea.
    auto q = Regions({"..~~.", ".#~..", "~~~#.", "..#~~", ".~~.."});
    auto metas = jextest::Metas({"..~~.", ".#~..", "~~~#.", "..#~~", ".~~.."});
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            int holders = 0;
            // contains adds 0 or 1, so a cell lost in a merge shows up as 0 holders and one left
            // behind in an old region as 2.
            for (auto& [id, r] : q->_polygons.entries()) holders += r->points.contains(Vector2Int(x, y));
            EXPECT_EQ(holders, metas[static_cast<std::size_t>(x + 5 * y)] == MetaType::Block ? 0 : 1)
                << x << "," << y;
        }
    for (auto& [id, r] : q->_polygons.entries()) {
        ASSERT_TRUE(r->connections);
        for (auto& c : *r->connections) {
            const auto* other = q->_polygons.find(c);
            // Looking up the linked id catches connections that still name a region merged or
            // cleaned away.
            ASSERT_TRUE(other) << c;
            EXPECT_TRUE((*other)->connections->contains(id));
            // Neighbours of the same kind would have been merged, so a link only joins land and
            // sea.
            EXPECT_NE((*other)->meta, r->meta);
        }
    }
}

TEST_F(RegionsTest, WalksBetweenRegions) {
    auto p = Regions({"..~..", "..~.."});
    // The path names both the start's region and the target's; a walk inside one region is that
    // single id.
    EXPECT_EQ(p->ConnectionPath(0, 0, 4, 1), (Ids{"r1", "r2", "r3"}));
    EXPECT_EQ(p->ConnectionPath(0, 0, 1, 1), Ids{"r1"});
    // Two kinds of failure are kept apart: nullopt when no region holds the start, an empty list
    // when there is a start but no walk to the target.
    auto blocked = Regions({".#~.."});
    EXPECT_EQ(blocked->ConnectionPath(1, 0, 4, 0), std::nullopt);  // a Block start
    EXPECT_EQ(blocked->ConnectionPath(9, 9, 4, 0), std::nullopt);  // outside every region
    EXPECT_EQ(blocked->ConnectionPath(2, 0, 1, 0), Ids{});         // no region holds the target
    EXPECT_EQ(blocked->ConnectionPath(0, 0, 3, 0), Ids{});         // a land with no sea: a dead end
}

// The walk as the plain recursive search finds it, to compare with on random region graphs.
bool PlainIsConnection(const TiledPolygons& p, const std::string& start, Vector2Int pt2, Ids& path) {
    // On entry path must already end with start. An id that names no region just fails this
    // branch.
    const auto* found = p._polygons.find(start);
    if (!found) return false;
    const TiledPolygon& P = **found;
    if (P.points.contains(pt2)) return true;
    if (P.connections) {
        // Only regions on the current walk are barred. One that was tried and given up may be
        // entered again by another route, which is why this search can take exponential time.
        Ids visited = path;
        for (const auto& c : *P.connections) {
            if (std::find(visited.begin(), visited.end(), c) != visited.end()) continue;
            // The step is added before going deeper and removed only on failure, so on success
            // path is left holding the complete walk.
            path.push_back(c);
            if (PlainIsConnection(p, c, pt2, path)) return true;
            path.pop_back();
        }
    }
    return false;
}

TEST_F(RegionsTest, TheWalkIsThePlainSearchsFirstWalk) {
    for (int round = 0; round < 300; ++round) {
        // Seeding with the round number lets a failing round be run again by itself.
        std::mt19937 rng(static_cast<std::uint32_t>(round));
        const int n = std::uniform_int_distribution<int>(1, 8)(rng);
        std::vector<R> regions;
        for (int i = 0; i < n; ++i) {
            // Each region owns the single cell (i, 0), so a target x picks the region; kinds
            // alternate between None (0) and Sea (2).
            R r{"g" + std::to_string(i), i % 2 == 0 ? 0 : 2, {{i, 0}}, {}};
            for (int j = 0; j < n + 1; ++j)  // j == n names no region
                if (j != i && std::uniform_int_distribution<int>(0, 2)(rng) == 0)
                    r.links.push_back("g" + std::to_string(j));
            // The order of links decides which walk is found first, so it is shuffled to keep the
            // comparison from passing merely on sorted lists.
            std::shuffle(r.links.begin(), r.links.end(), rng);
            regions.push_back(r);
        }
        auto p = TiledPolygons::FromJson(Stored(regions));
        ASSERT_TRUE(p);
        // t == n is a cell that no region holds.
        for (int t = 0; t <= n; ++t) {
            Ids plain{"g0"};
            // After a failed search the reference still holds the start id, while ConnectionPath
            // answers with an empty list.
            if (!PlainIsConnection(*p, "g0", {t, 0}, plain)) plain.clear();
            EXPECT_EQ(p->ConnectionPath(0, 0, t, 0), plain) << "round " << round << ", target " << t;
        }
    }
}

TEST_F(RegionsTest, AWalkThatCannotSucceedEndsAtOnce) {
    // Forty regions all linked to one another and a target none of them reaches: the plain search
    // would try every ordering of them.
    std::vector<R> regions;
    for (int i = 0; i < 40; ++i) {
        R r{"g" + std::to_string(i), i % 2 == 0 ? 0 : 2, {{i, 0}}, {}};
        for (int j = 0; j < 40; ++j)
            if (j != i) r.links.push_back("g" + std::to_string(j));
        regions.push_back(r);
    }
    // This region has no links in either direction, so it exists but cannot be reached.
    regions.push_back({"far", 0, {{99, 99}}, {}});
    auto p = TiledPolygons::FromJson(Stored(regions));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->ConnectionPath(0, 0, 99, 99), Ids{});
    // The first walk in the search's order, not the shortest: through every region in turn.
    EXPECT_EQ(p->ConnectionPath(0, 0, 39, 0)->size(), 40u);
}

TEST_F(RegionsTest, RandomPointsComeFromTheLargestRegion) {
    auto p = Regions({"..........~............", ".~~~~~~~~~~~~~~~~~~~~~."}, true);
    // Land: 10 cells left of the strait and 12 right of it, joined only through... each land region.
    std::vector<std::size_t> sizes;
    for (auto& [id, r] : p->_polygons.entries())
        if (r->meta == MetaType::None) sizes.push_back(r->points.size());
    ASSERT_EQ(sizes.size(), 2u);
    // The end cells of the second row belong to the land above them, so the regions have 11 and 13
    // cells.
    const std::size_t big = std::max(sizes[0], sizes[1]);
    for (int i = 0; i < 20; ++i) {
        auto pt = p->RandPoint(MetaType::None);
        ASSERT_TRUE(pt);
        const auto* region = p->Find(*pt, nullptr);
        EXPECT_EQ(region->points.size(), big);
    }
    jextest::ScriptedDraws draws;
    // One draw over the cell count of the largest region picks the point; the region itself takes
    // no draw.
    draws.Int(0, static_cast<int>(big), 0);
    EXPECT_TRUE(p->RandPoint(MetaType::None));
    EXPECT_TRUE(draws.mismatches().empty());
    // Equal sizes: the first in dictionary order.
    auto even = Regions({"..~.."});
    for (int i = 0; i < 10; ++i) EXPECT_EQ(even->PolygonIdOf(even->RandPoint(MetaType::None)->x, 0), "r1");
    EXPECT_EQ(Regions({"~~~"}, false)->RandPoint(MetaType::None), std::nullopt);
}

TEST_F(RegionsTest, CoastQueries) {
    auto p = Regions({"..~..", "..~.."});
    EXPECT_TRUE(p->IsCurrentMainlandBorderContains(0, 0, 2, 1));
    EXPECT_FALSE(p->IsCurrentMainlandBorderContains(2, 0, 2, 1));  // a start in the sea
    // (3, 1) is land beyond the strait, not a coast cell.
    EXPECT_FALSE(p->IsCurrentMainlandBorderContains(0, 0, 3, 1));
    // The nearest stored coast cell, the last of equally near ones; the set alone gives nothing.
    EXPECT_EQ(p->GetBorderPoint(0, 0), std::nullopt);
    // Called for its side effect: it fills the stored coast array that GetBorderPoint reads.
    p->ToJson();
    EXPECT_EQ(p->GetBorderPoint(0, 1), Vector2Int(2, 1));
    TiledPolygon r;
    // Both cells are at squared distance 4 from (0, 0), and the later one has to win.
    r._sea_border = std::vector<Vector2Int>{{2, 0}, {0, 2}};
    EXPECT_EQ(r.ShortestPointFrom(0, 0), Vector2Int(0, 2));
    // By exact distance (5, 5) is nearer. The expected corner is what differences wrapping at 32
    // bits give: INT32_MIN - INT32_MAX becomes 1 and the opposite -1, a squared distance of 2.
    // Widening the arithmetic would change this result.
    r._sea_border = std::vector<Vector2Int>{{INT32_MIN, INT32_MAX}, {5, 5}};
    EXPECT_EQ(r.ShortestPointFrom(INT32_MAX, INT32_MIN), Vector2Int(INT32_MIN, INT32_MAX));
}

TEST_F(RegionsTest, StoringWritesArraysOnceAndLoadingRebuildsTheSets) {
    auto p = Regions({"..~.."});
    auto j = p->ToJson();
    auto& r1 = **p->_polygons.find("r1");
    // The set is changed behind the stored array, so a rewrite would show up as an extra point in
    // the second JSON.
    r1.points.insert(Vector2Int(9, 9));
    EXPECT_EQ(p->ToJson(), j) << "arrays once written are not rewritten";
    auto back = TiledPolygons::FromJson(j);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ConnectionPath(0, 0, 4, 0), (Ids{"r1", "r2", "r3"}));
    EXPECT_EQ((*back->_polygons.find("r2"))->connections->items(), (Ids{"r1", "r3"}));
    // A region stored with an empty _connections array has no connections: a dead end.
    j["_polygons"]["_values"][0]["_connections"] = nlohmann::json::array();
    auto dead = TiledPolygons::FromJson(j);
    ASSERT_TRUE(dead);
    // The connections are unset here, not an empty set, so code that follows them must test for
    // that first.
    EXPECT_FALSE((*dead->_polygons.find("r1"))->connections);
    // r2 still lists r1, but the walk starts at r1 and follows only its own links.
    EXPECT_EQ(dead->ConnectionPath(0, 0, 4, 0), Ids{});
}

TEST_F(RegionsTest, EmptyAndRefusedStoredForms) {
    // Leaving out both arrays is accepted as no regions at all; leaving out just one is refused
    // below when the counts differ.
    auto empty = Load(R"({"Width": 4, "Height": 2, "_polygons": {}})");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->_polygons.size(), 0u);
    EXPECT_FALSE(empty->IsContains(0, 0));
    ASSERT_TRUE(Load(R"({"Width": 4, "Height": 2, "_polygons": {"_keys": [], "_values": []}})"));
    // A valid region with the id "a", reused so that the key cases fail only on their keys.
    const std::string good = R"({"meta": 0, "guid": "a", "_points": [{"x": 1, "y": 2}]})";
    struct Case {
        std::string json, says;
    };
    // Each case pairs a stored form with a fragment of the message expected for it. The coordinate
    // 5000000000 is a valid JSON number but exceeds the 32-bit limit of 2147483647, and the last
    // case nests 600 arrays against a limit of 512.
    const std::vector<Case> cases = {
        {R"({"Width": 1, "Height": 1, "_polygons": {"_keys": ["a", "b"], "_values": [)" + good + "]}}",
         "2 keys for 1 values"},
        {R"({"Width": 1, "Height": 1, "_polygons": {"_values": [)" + good + "]}}", "0 keys for 1 values"},
        {R"({"Width": 1, "Height": 1, "_polygons": {"_keys": ["a", "a"], "_values": [)" + good + "," + good +
             "]}}",
         "given twice"},
        {R"({"Width": 1, "Height": 1, "_polygons": {"_keys": ["b"], "_values": [)" + good + "]}}",
         "its id is \"a\""},
        {R"({"Width": 1, "Height": 1, "_polygons": {"_keys": ["a"], "_values": [{"meta": 1, "guid": "a"}]}})",
         "neither None (0) nor Sea (2)"},
        {R"({"Width": 1, "Height": 1, "_polygons": {"_keys": ["a"], "_values": [{"meta": 7, "guid": "a"}]}})",
         "kind 7"},
        {R"({"Width": 1, "Height": 1, "_polygons": {"_keys": ["a"], "_values": [{"meta": "0", "guid": "a"}]}})",
         "not an integer"},
        {R"({"Width": 1, "Height": 1, "_polygons": {"_keys": ["a"], "_values": [{"meta": 0, "guid": "a", "_points": [{"x": 1}]}]}})",
         "without x or y"},
        {R"({"Width": 1, "Height": 1, "_polygons": {"_keys": ["a"], "_values": [{"meta": 0, "guid": "a", "_points": [{"x": 1, "y": 5000000000}]}]}})",
         "out of range"},
        {R"({"Width": 1, "_polygons": {}})", "Width or Height"},
        {R"([1, 2])", "not an object"},
        {"{\"Width\": ", "not JSON"},
        {std::string(600, '[') + std::string(600, ']'), "deeper than 512"},
    };
    for (const auto& c : cases) {
        // Clearing first makes sure the last error line belongs to this case and not to the one
        // before.
        engine::Log::Clear();
        EXPECT_EQ(Load(c.json), nullptr) << c.json;
        auto lines = Lines(engine::LogType::Error);
        // This must be fatal, since back() on an empty list is undefined.
        ASSERT_FALSE(lines.empty()) << c.json;
        EXPECT_NE(lines.back().find("Region polygons refused: "), std::string::npos);
        EXPECT_NE(lines.back().find(c.says), std::string::npos) << lines.back();
    }
}

TEST_F(RegionsTest, LoadsFromABundleAndAFile) {
    auto p = Regions({".~."});
    const std::string text = p->ToJson().dump();
    engine::AssetBundleWriter w("world");
    w.Add("regions", engine::AssetKind::Data, std::vector<std::uint8_t>(text.begin(), text.end()));
    auto bytes = w.Finish();
    // The string is built from iterators, so zero bytes inside the bundle do not cut it short.
    jextest::WriteFile(root() / "world.u3d", std::string(bytes.begin(), bytes.end()));
    auto bundle = engine::AssetBundle::LoadFromFile((root() / "world.u3d").string());
    ASSERT_TRUE(bundle);
    auto loaded = TiledPolygons::FromBundle(*bundle, "regions");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->ConnectionPath(0, 0, 2, 0)->size(), 3u);
    // An unknown asset name gives null, just as an absent file does further down, so callers have
    // one result to test for.
    EXPECT_EQ(TiledPolygons::FromBundle(*bundle, "missing"), nullptr);
    jextest::WriteFile(root() / "regions.json", text);
    EXPECT_TRUE(TiledPolygons::FromFile((root() / "regions.json").string()));
    EXPECT_EQ(TiledPolygons::FromFile((root() / "none.json").string()), nullptr);
}

}  // namespace
