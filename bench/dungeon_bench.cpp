// The dungeon's hot paths against their baselines, in one run:
//  - one A* search on land-only maps (rooms_64, maze_128, open_256, islands_512) against Boost
//    Graph's astar_search over the same cells with a Manhattan heuristic, path lengths asserted
//    equal; median and p99 per search and nodes expanded are reported as figures;
//  - sea-and-boat searches: the fast search against the plain list search it is proven equal to;
//  - generating a random-level floor at 51 x 51 and 201 x 201 against a plain BFS flood fill of the
//    same floor.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/BestTimes.h"
#include "dungeon/AStar.h"
#include "dungeon/DungeonGenerator.h"
#include "dungeon/literal/AStarLiteral.h"
#include "platform/engine/Random.h"

namespace {

using jex::AStarGrid;
using jex::MetaType;

// ---- maps -----------------------------------------------------------------------------------------

struct Map {
    std::string name;
    int w = 0, h = 0;
    // Stored row by row, with cell (x, y) at x + y * w. Queries, the Boost vertices and the grid's
    // node list are all indexed by this same number.
    std::vector<MetaType> metas;
    bool fromFloor = false;  // a dungeon floor: flipY -1
    // Set by Rooms alone; the other makers leave it null, and GridOf reads it only when fromFloor
    // is true.
    std::shared_ptr<jex::DungenonGrid> floor;
};

// Seeds the engine's random generator before generating, so that every run measures the same
// floor.
Map Rooms(int side) {
    engine::Random::InitState(64);
    jex::DungeonGenerator gen;
    Map m{"rooms_" + std::to_string(side), side, side, {}, true, gen.Generate(side, side, std::nullopt)};
    // Queries and the Boost graph see the floor only through these metas, while the project's grid
    // is built from the floor itself. Both must therefore agree on what blocks: here Empty and
    // Wall do, and every other tile is open.
    for (auto t : m.floor->GetEnumerator())
        m.metas.push_back(t == jex::TileType::Empty || t == jex::TileType::Wall ? MetaType::Block
                                                                                : MetaType::None);
    return m;
}

// A perfect maze carved depth first on the odd cells.
Map Maze(int side) {
    Map m{"maze_" + std::to_string(side),
          side,
          side,
          std::vector<MetaType>(static_cast<std::size_t>(side * side), MetaType::Block),
          false,
          nullptr};
    // The fixed seed keeps the maze the same from run to run.
    std::mt19937 rng(128);
    auto at = [&](int x, int y) -> MetaType& { return m.metas[static_cast<std::size_t>(x + y * side)]; };
    // The stack is the corridor from the start to the current cell, so popping it walks back to
    // the last cell that may still have an uncarved neighbour.
    std::vector<std::pair<int, int>> stack{{1, 1}};
    at(1, 1) = MetaType::None;
    // Steps of two stay on odd coordinates and leave one cell between neighbours, which is either
    // a wall or the passage opened between them.
    const int dx[] = {2, -2, 0, 0}, dy[] = {0, 0, 2, -2};
    while (!stack.empty()) {
        auto [x, y] = stack.back();
        int order[] = {0, 1, 2, 3};
        std::shuffle(order, order + 4, rng);
        bool moved = false;
        for (int k : order) {
            int nx = x + dx[k], ny = y + dy[k];
            // An open target has been visited already, and entering it again would close a loop.
            // The bounds keep the border blocked: with side 128 the largest coordinate carved is
            // 125.
            if (nx < 1 || ny < 1 || nx >= side - 1 || ny >= side - 1 || at(nx, ny) == MetaType::None)
                continue;
            // Opens the cell between the two: going from (1, 1) to (3, 1) clears (2, 1).
            at(x + dx[k] / 2, y + dy[k] / 2) = MetaType::None;
            at(nx, ny) = MetaType::None;
            stack.push_back({nx, ny});
            moved = true;
            break;
        }
        // All four directions failed, so this is a dead end. The maze is finished when the start
        // itself is popped.
        if (!moved) stack.pop_back();
    }
    return m;
}

Map Open(int side) {
    Map m{"open_" + std::to_string(side), side, side, {}, false, nullptr};
    std::mt19937 rng(256);
    // About one cell in ten is blocked, each drawn on its own, so pockets can be cut off; Queries
    // picks its pairs within one connected region for that reason.
    for (int i = 0; i < side * side; ++i)
        m.metas.push_back(rng() % 10 == 0 ? MetaType::Block : MetaType::None);
    return m;
}

// Land with rectangular blocked islands over about a quarter of it.
Map Islands(int side) {
    Map m{"islands_" + std::to_string(side),
          side,
          side,
          std::vector<MetaType>(static_cast<std::size_t>(side * side), MetaType::None),
          false,
          nullptr};
    std::mt19937 rng(512);
    // Side 512 gives 1,024 rectangles of 2 to 15 cells a side. They average 8.5 x 8.5, about 72
    // cells, which comes to 28% of the map before overlaps and clipping at the edges bring it
    // down.
    for (int i = 0; i < side * side / 256; ++i) {
        int x0 = static_cast<int>(rng() % side), y0 = static_cast<int>(rng() % side);
        int w = 2 + static_cast<int>(rng() % 14), h = 2 + static_cast<int>(rng() % 14);
        for (int y = y0; y < std::min(side, y0 + h); ++y)
            for (int x = x0; x < std::min(side, x0 + w); ++x)
                m.metas[static_cast<std::size_t>(x + y * side)] = MetaType::Block;
    }
    return m;
}

// Start and target pairs that are connected, from a fixed seed.
std::vector<std::pair<int, int>> Queries(const Map& m, int count) {
    // Numbers the connected regions by flood fill, then draws random pairs that share a region. A
    // label of -1 means blocked or not reached yet.
    std::vector<int> label(m.metas.size(), -1);
    int labels = 0;
    for (std::size_t s = 0; s < m.metas.size(); ++s) {
        if (m.metas[s] == MetaType::Block || label[s] >= 0) continue;
        // The vector serves as the queue, with i as its head. Cells are labelled when pushed, so
        // none enters twice.
        std::vector<int> q{static_cast<int>(s)};
        label[s] = labels;
        for (std::size_t i = 0; i < q.size(); ++i) {
            int c = q[i], x = c % m.w, y = c / m.w;
            const int nx[] = {x - 1, x + 1, x, x}, ny[] = {y, y, y - 1, y + 1};
            for (int k = 0; k < 4; ++k) {
                // The test is on x and y rather than on the cell number, because x + 1 at the end
                // of a row would otherwise give the first cell of the next row.
                if (nx[k] < 0 || ny[k] < 0 || nx[k] >= m.w || ny[k] >= m.h) continue;
                int n = nx[k] + ny[k] * m.w;
                if (m.metas[static_cast<std::size_t>(n)] != MetaType::Block &&
                    label[static_cast<std::size_t>(n)] < 0) {
                    label[static_cast<std::size_t>(n)] = labels;
                    q.push_back(n);
                }
            }
        }
        ++labels;
    }
    std::mt19937 rng(7);
    std::vector<std::pair<int, int>> out;
    // Runs until enough pairs are found, so the map needs a region of at least two open cells. The
    // same pair may be drawn more than once.
    while (static_cast<int>(out.size()) < count) {
        int a = static_cast<int>(rng() % m.metas.size()), b = static_cast<int>(rng() % m.metas.size());
        // Blocked cells all share the label -1, so equality alone would pair two of them;
        // requiring a's label to be 0 or more rules out both.
        if (label[static_cast<std::size_t>(a)] >= 0 &&
            label[static_cast<std::size_t>(a)] == label[static_cast<std::size_t>(b)] && a != b)
            out.push_back({a, b});
    }
    return out;
}

std::shared_ptr<AStarGrid> GridOf(const Map& m) {
    if (m.fromFloor) return std::make_shared<AStarGrid>(*m.floor);
    return std::make_shared<AStarGrid>(m.w, m.h, &m.metas);
}

// ---- Boost ----------------------------------------------------------------------------------------

using BoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
                                         boost::property<boost::edge_weight_t, int>>;
using Vertex = boost::graph_traits<BoostGraph>::vertex_descriptor;

// Thrown by the visitor to leave astar_search, which otherwise runs on until its queue is empty.
struct FoundGoal {};
struct GoalVisitor : boost::default_astar_visitor {
    explicit GoalVisitor(Vertex g) : goal(g) {}
    // Called when a vertex is taken off the queue. The heuristic is consistent, so the distance is
    // final by then; stopping when the goal is first discovered could report a longer path.
    void examine_vertex(Vertex u, const BoostGraph&) const {
        if (u == goal) throw FoundGoal{};
    }
    Vertex goal;
};

// Estimates the remaining distance as if nothing blocked the way. Each step costs 1 and changes
// one coordinate by 1, so the estimate never exceeds the true length and the paths found are
// shortest.
class Manhattan : public boost::astar_heuristic<BoostGraph, int> {
  public:
    // Splits a cell number back into its column and row: with w = 64, vertex 200 is x = 8, y = 3.
    Manhattan(int w, Vertex goal) : w_(w), gx_(static_cast<int>(goal) % w), gy_(static_cast<int>(goal) / w) {}
    int operator()(Vertex v) const {
        int x = static_cast<int>(v) % w_, y = static_cast<int>(v) / w_;
        return std::abs(x - gx_) + std::abs(y - gy_);
    }

  private:
    int w_, gx_, gy_;
};

struct BoostMap {
    // Must stay declared ahead of pred and dist, whose sizes are read from it during construction.
    BoostGraph g;
    std::vector<Vertex> pred;
    // Scratch space reused by successive searches; astar_search resets both maps for every vertex
    // at its start, and that work is part of each timed search.
    std::vector<int> dist;
    explicit BoostMap(const Map& m)
        : g(static_cast<std::size_t>(m.w * m.h)), pred(g.m_vertices.size()), dist(g.m_vertices.size()) {
        for (int y = 0; y < m.h; ++y)
            for (int x = 0; x < m.w; ++x) {
                int i = x + y * m.w;
                // A blocked cell stays in the graph as a vertex without edges, which keeps vertex
                // numbers equal to cell numbers.
                if (m.metas[static_cast<std::size_t>(i)] == MetaType::Block) continue;
                // Linking only right and down is enough in an undirected graph; adding left and up
                // as well would double every edge.
                if (x + 1 < m.w && m.metas[static_cast<std::size_t>(i + 1)] != MetaType::Block)
                    boost::add_edge(i, i + 1, 1, g);
                if (y + 1 < m.h && m.metas[static_cast<std::size_t>(i + m.w)] != MetaType::Block)
                    boost::add_edge(i, i + m.w, 1, g);
            }
    }
    // The path length from a to b.
    int Search(int w, int a, int b) {
        try {
            boost::astar_search(g, static_cast<Vertex>(a), Manhattan(w, static_cast<Vertex>(b)),
                                boost::predecessor_map(&pred[0]).distance_map(&dist[0]).visitor(
                                    GoalVisitor(static_cast<Vertex>(b))));
        } catch (const FoundGoal&) {
            // Every edge weighs 1, so the distance is the number of steps.
            return dist[static_cast<std::size_t>(b)];
        }
        // A normal return means the queue ran empty without meeting b, so there is no path.
        return -1;
    }
};

// ---- fixtures -------------------------------------------------------------------------------------

struct Land {
    Map map;
    std::shared_ptr<AStarGrid> grid;
    std::unique_ptr<BoostMap> boost;
    std::vector<std::pair<int, int>> queries;
};

// Builds the four maps on the first call and keeps them for the rest of the run. Any search on
// which the two sides disagree throws here, so no ratio is printed for searches that do different
// work.
std::map<std::string, Land>& Lands() {
    static std::map<std::string, Land> lands = [] {
        std::map<std::string, Land> out;
        // The elements of a braced list are const, so m is a copy, which can be moved from further
        // down.
        for (Map m : {Rooms(64), Maze(128), Open(256), Islands(512)}) {
            Land l;
            l.queries = Queries(m, 64);
            l.grid = GridOf(m);
            l.boost = std::make_unique<BoostMap>(m);
            // Both sides find paths of the same length.
            for (auto [a, b] : l.queries) {
                auto& nodes = l.grid->GetNodes();
                auto p = jex::AStar::FindPath(nodes[static_cast<std::size_t>(a)],
                                              nodes[static_cast<std::size_t>(b)], *l.grid);
                int boostLength = l.boost->Search(m.w, a, b);
                // The project's path has to hold one cell per step, not both ends: for
                // neighbouring cells Boost reports 1 and the path must have one entry.
                if (!p || static_cast<int>(p->size()) != boostLength)
                    throw std::runtime_error(m.name + ": path lengths differ from Boost's");
            }
            // Copied first, because the next line moves the name away together with the map.
            std::string name = m.name;
            l.map = std::move(m);
            out.emplace(name, std::move(l));
        }
        return out;
    }();
    return lands;
}

// These must match the names the map makers build, since Lands().at throws on an unknown one, and
// also the labels registered below, by which main finds the times.
const char* const kLandNames[] = {"rooms_64", "maze_128", "open_256", "islands_512"};

// One pass runs all 64 queries, so a reported benchmark time covers 64 searches and not one.
void SearchAll(Land& l) {
    auto& nodes = l.grid->GetNodes();
    for (auto [a, b] : l.queries) {
        auto p = jex::AStar::FindPath(nodes[static_cast<std::size_t>(a)], nodes[static_cast<std::size_t>(b)],
                                      *l.grid);
        benchmark::DoNotOptimize(p);
    }
}

void BM_astar_project(benchmark::State& state, const char* name) {
    Land& l = Lands().at(name);
    for (auto _ : state) SearchAll(l);
    state.counters["searches"] = static_cast<double>(l.queries.size());
}

// Walks the same pairs in the same order as SearchAll, so dividing the two times compares equal
// work.
void BM_astar_boost(benchmark::State& state, const char* name) {
    Land& l = Lands().at(name);
    for (auto _ : state)
        for (auto [a, b] : l.queries) benchmark::DoNotOptimize(l.boost->Search(l.map.w, a, b));
}

// A coast of land and sea with the boat on the sea's edge: searches from land over the sea and back.
struct Coast {
    // Two grids set up alike, one for each search, so that whatever a search writes into its nodes
    // stays out of the other's way.
    std::shared_ptr<AStarGrid> fast, plain;
    std::vector<std::pair<int, int>> queries;
};
Coast& Sea() {
    static Coast c = [] {
        const int side = 64;
        std::vector<MetaType> metas;
        std::mt19937 rng(2);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                // Columns 21 to 43 are sea, with land on both sides; the next line then blocks
                // about one cell in twelve, on land and sea alike.
                MetaType m = (x > 20 && x < 44) ? MetaType::Sea : MetaType::None;
                if (rng() % 12 == 0) m = MetaType::Block;
                metas.push_back(m);
            }
        Coast out;
        // Puts the boat at (21, 30), in the first sea column, on both grids. That cell is set to
        // Sea explicitly because the random draw may have blocked it.
        for (auto* g : {&out.fast, &out.plain}) {
            *g = std::make_shared<AStarGrid>(side, side, &metas);
            (*g)->boatVisible = true;
            (*g)->boatx = 21;
            (*g)->boaty = 30;
            (*g)->GetNodeFromPosition(21, 30)->m_metaType = MetaType::Sea;
        }
        std::mt19937 q(3);
        // Starts are on land and targets on land or sea. Unlike Queries, nothing here checks that
        // a pair is connected, so a search may also end without a path.
        while (out.queries.size() < 16) {
            int a = static_cast<int>(q() % (side * side)), b = static_cast<int>(q() % (side * side));
            if (metas[static_cast<std::size_t>(a)] == MetaType::None &&
                metas[static_cast<std::size_t>(b)] != MetaType::Block)
                out.queries.push_back({a, b});
        }
        return out;
    }();
    return c;
}

void BM_astar_sea_project(benchmark::State& state) {
    Coast& c = Sea();
    for (auto _ : state)
        for (auto [a, b] : c.queries) {
            auto& n = c.fast->GetNodes();
            benchmark::DoNotOptimize(jex::AStar::FindPath(n[static_cast<std::size_t>(a)],
                                                          n[static_cast<std::size_t>(b)], *c.fast));
        }
}

void BM_astar_sea_literal(benchmark::State& state) {
    Coast& c = Sea();
    for (auto _ : state)
        for (auto [a, b] : c.queries) {
            // The same queries as the fast search, run on the plain grid.
            auto& n = c.plain->GetNodes();
            benchmark::DoNotOptimize(jex::literal::FindPath(n[static_cast<std::size_t>(a)],
                                                            n[static_cast<std::size_t>(b)], *c.plain));
        }
}

void BM_floor_project(benchmark::State& state, int side) {
    jex::DungeonGenerator gen;
    int seed = 0;
    for (auto _ : state) {
        // The seeds go round 0 to 7, so the time is spread over eight floors instead of resting on
        // one. Seeding happens inside the loop and is timed with the rest.
        engine::Random::InitState(seed++ % 8);
        benchmark::DoNotOptimize(gen.Generate(side, side, std::nullopt));
    }
}

// A plain BFS flood fill of a generated floor's open cells, from its first open cell.
void BM_floor_bfs(benchmark::State& state, int side) {
    engine::Random::InitState(0);
    jex::DungeonGenerator gen;
    const auto& cells = gen.Generate(side, side, std::nullopt)->GetEnumerator();
    const int start =
        static_cast<int>(std::find(cells.begin(), cells.end(), jex::TileType::Floor) - cells.begin());
    for (auto _ : state) {
        // Both buffers are made anew in each iteration, so their allocation counts as part of the
        // fill.
        std::vector<std::uint8_t> seen(cells.size(), 0);
        std::vector<int> queue{start};
        seen[static_cast<std::size_t>(start)] = 1;
        for (std::size_t i = 0; i < queue.size(); ++i) {
            int c = queue[i], x = c % side;
            // Left and right need the column test: with side 51, cell 51 starts row 1, and 51 - 1
            // = 50 would be the end of row 0. Up and down need none, as they leave the range at
            // the top and bottom and the check below drops them, together with the -1 marks.
            const int around[] = {x > 0 ? c - 1 : -1, x + 1 < side ? c + 1 : -1, c - side, c + side};
            for (int n : around)
                if (n >= 0 && n < static_cast<int>(cells.size()) && !seen[static_cast<std::size_t>(n)] &&
                    cells[static_cast<std::size_t>(n)] == jex::TileType::Floor) {
                    seen[static_cast<std::size_t>(n)] = 1;
                    queue.push_back(n);
                }
        }
        benchmark::DoNotOptimize(queue.size());
    }
}

// Per-search times of the fast search, for the median and p99 figures.
void ReportSearchFigures() {
    for (const char* name : kLandNames) {
        Land& l = Lands().at(name);
        auto& nodes = l.grid->GetNodes();
        std::vector<double> us;
        double expanded = 0;
        // Twenty rounds of 64 queries give 1,280 samples for each map.
        for (int round = 0; round < 20; ++round)
            for (auto [a, b] : l.queries) {
                auto t0 = std::chrono::steady_clock::now();
                auto p = jex::AStar::FindPath(nodes[static_cast<std::size_t>(a)],
                                              nodes[static_cast<std::size_t>(b)], *l.grid);
                auto t1 = std::chrono::steady_clock::now();
                benchmark::DoNotOptimize(p);
                us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
                // Read straight after its search, since the grid reports on the last one only. One
                // round is enough, as later rounds repeat the same queries.
                if (round == 0) expanded += static_cast<double>(l.grid->LastSearchExpanded());
            }
        std::sort(us.begin(), us.end());
        std::printf("FIGURE astar_%s_median_us %.2f us\n", name, us[us.size() / 2]);
        // With 1,280 sorted samples the median is at index 640 and this one at 1267, which leaves
        // 12 slower samples above it.
        std::printf("FIGURE astar_%s_p99_us %.2f us\n", name, us[us.size() * 99 / 100]);
        std::printf("FIGURE astar_%s_expanded %.0f nodes\n", name,
                    expanded / static_cast<double>(l.queries.size()));
    }
}

// The label becomes part of the benchmark's name, as in BM_astar_project/rooms_64, and main looks
// times up by that name. The repetitions are what the interleaving shuffles and what the best time
// is chosen from.
#define JEX_BENCH_ARGS(fn, label, arg) \
    BENCHMARK_CAPTURE(fn, label, arg)->Unit(benchmark::kMicrosecond)->Repetitions(5)->MinTime(0.05)
JEX_BENCH_ARGS(BM_astar_project, rooms_64, "rooms_64");
JEX_BENCH_ARGS(BM_astar_boost, rooms_64, "rooms_64");
JEX_BENCH_ARGS(BM_astar_project, maze_128, "maze_128");
JEX_BENCH_ARGS(BM_astar_boost, maze_128, "maze_128");
JEX_BENCH_ARGS(BM_astar_project, open_256, "open_256");
JEX_BENCH_ARGS(BM_astar_boost, open_256, "open_256");
JEX_BENCH_ARGS(BM_astar_project, islands_512, "islands_512");
JEX_BENCH_ARGS(BM_astar_boost, islands_512, "islands_512");
JEX_BENCH_ARGS(BM_floor_project, 51, 51);
JEX_BENCH_ARGS(BM_floor_bfs, 51, 51);
JEX_BENCH_ARGS(BM_floor_project, 201, 201);
JEX_BENCH_ARGS(BM_floor_bfs, 201, 201);
// Registered without a label, so main looks these two up by the bare function name.
BENCHMARK(BM_astar_sea_project)->Unit(benchmark::kMicrosecond)->Repetitions(5)->MinTime(0.05);
BENCHMARK(BM_astar_sea_literal)->Unit(benchmark::kMicrosecond)->Repetitions(5)->MinTime(0.05);

}  // namespace

int main(int argc, char** argv) {
    jexbench::InitializeInterleaved(argc, argv);
    Lands();  // built and checked before anything is timed
    jexbench::BestTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Takes the full name, label included, and gives 0 for a benchmark that did not run, for
    // instance because a filter left it out.
    auto best = [&](const std::string& name) {
        auto it = reporter.best.find(name);
        return it == reporter.best.end() ? 0.0 : it->second;
    };
    // Measured apart from the registered benchmarks, so these figures are printed whatever filter
    // is given.
    ReportSearchFigures();
    for (const char* name : kLandNames) {
        double p = best(std::string("BM_astar_project/") + name),
               b = best(std::string("BM_astar_boost/") + name);
        // The project's time over Boost's, so below 1 the project is faster. The test skips pairs
        // of which one side did not run, which also avoids dividing by zero.
        if (p > 0 && b > 0) std::printf("RATIO astar_vs_boost_%s %.3f\n", name, p / b);
    }
    if (double p = best("BM_astar_sea_project"), l = best("BM_astar_sea_literal"); p > 0 && l > 0)
        std::printf("RATIO astar_sea_vs_literal %.3f\n", p / l);
    // The sides are strings here because they complete the names made from the labels 51 and 201.
    for (const char* side : {"51", "201"}) {
        double p = best(std::string("BM_floor_project/") + side),
               b = best(std::string("BM_floor_bfs/") + side);
        if (p > 0 && b > 0) std::printf("RATIO floor_%s_vs_bfs %.3f\n", side, p / b);
    }
    benchmark::Shutdown();
    return 0;
}
