/*
 * Keeps a search's costs, parents and open heap by cell index in a Scratch the grid owns, and
 * copies them into the grid's nodes when the loop ends. FindPath reads the region walk to choose
 * between one _FindPath and two legs joined at the boat. _FindPath repeats the rules of
 * GetEstimate and the cell Walkable over the grid's dense arrays, so a change to either rule has
 * to be made in both places. Searches of one grid share this state: two must not run at once, and
 * a later one overwrites parents.
 */
#include "dungeon/AStar.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace jex {

namespace {

// Works in 64 bits because coordinates can lie further apart than 32 bits hold, then keeps the low
// 32: a distance of 2147483648 comes out as -2147483648.
std::int32_t Manhattan(std::int32_t ax, std::int32_t ay, std::int32_t bx, std::int32_t by) {
    const std::int64_t d = std::abs(std::int64_t{ax} - bx) + std::abs(std::int64_t{ay} - by);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(d));
}

}  // namespace

// The search's state for every cell, valid for a cell while its stamp is the search's. The heap
// holds (fCost, hCost) packed so that one comparison orders by f and then h, and the entry number
// breaks the remaining ties.
struct AStarGrid::Scratch {
    struct Entry {
        std::int64_t key;
        std::uint32_t seq;
        std::int32_t node;
    };
    enum : std::uint8_t { kOpen = 1, kClosed = 2 };

    explicit Scratch(std::size_t cells)
        : stamp(cells, 0), state(cells, 0), g(cells, 0), h(cells, 0), parent(cells, -1), heapPos(cells, -1) {
        heap.reserve(cells);
        touched.reserve(cells);
    }

    // f keeps its sign in the upper half. Flipping h's sign bit makes the unsigned lower half sort
    // like signed numbers: -1 becomes 0x7FFFFFFF and 0 becomes 0x80000000.
    static std::int64_t Key(std::int32_t f, std::int32_t hh) {
        return (std::int64_t{f} << 32) |
               static_cast<std::int64_t>(static_cast<std::uint32_t>(hh) ^ 0x80000000u);
    }
    static bool Before(const Entry& a, const Entry& b) {
        return a.key < b.key || (a.key == b.key && a.seq < b.seq);
    }

    // Moves within the heap go through here so that heapPos names the slot of each open cell,
    // where a cost update looks for it.
    void Place(std::size_t i, const Entry& e) {
        heap[i] = e;
        heapPos[static_cast<std::size_t>(e.node)] = static_cast<std::int32_t>(i);
    }
    // The final Place runs even when nothing moved, which is how Push gets the position of a new
    // entry recorded.
    void SiftUp(std::size_t i) {
        Entry e = heap[i];
        while (i > 0) {
            std::size_t up = (i - 1) / 2;
            if (!Before(e, heap[up])) break;
            Place(i, heap[up]);
            i = up;
        }
        Place(i, e);
    }
    void SiftDown(std::size_t i) {
        Entry e = heap[i];
        const std::size_t n = heap.size();
        for (;;) {
            std::size_t c = 2 * i + 1;
            if (c >= n) break;
            if (c + 1 < n && Before(heap[c + 1], heap[c])) ++c;
            if (!Before(heap[c], e)) break;
            Place(i, heap[c]);
            i = c;
        }
        Place(i, e);
    }
    void Push(std::int32_t node, std::int64_t key, std::uint32_t s) {
        heap.push_back({key, s, node});
        SiftUp(heap.size() - 1);
    }
    // Needs a non-empty heap. The last entry refills the root unless it was the one removed.
    std::int32_t Pop() {
        const std::int32_t top = heap.front().node;
        Entry last = heap.back();
        heap.pop_back();
        if (!heap.empty()) {
            heap[0] = last;
            SiftDown(0);
        }
        heapPos[static_cast<std::size_t>(top)] = -1;
        return top;
    }

    std::uint32_t current = 0;
    std::vector<std::uint32_t> stamp;
    std::vector<std::uint8_t> state;
    std::vector<std::int32_t> g, h, parent, heapPos;
    std::vector<Entry> heap;
    std::vector<std::int32_t> touched;
};

// Goes by address, so a copy of a node is refused too; IndexOf subtracts pointers and is
// meaningless for a node from elsewhere.
void RequireGridNode(const AStarGrid& grid, const Node& node, const char* which) {
    if (!grid.Owns(&node))
        throw std::invalid_argument(
            fmt::format("The {0} node ({1}) does not belong to the grid searched", which, node.ToString()));
}

// Kinds are compared before overrides, so an override does not cheapen a change of kind. The
// boat's sea cell is exempt, visible or not: from land at (0, 0) to the boat at (2, 1) gives 3
// without an override.
std::int32_t AStar::GetEstimate(const Node& A, const Node& B, const AStarGrid& grid) {
    if (A.m_metaType != B.m_metaType &&
        !(B.m_metaType == MetaType::Sea && B.m_x == grid.boatx && B.m_y == grid.boaty))
        return kOtherKind;
    if (grid.IsEstimated(B.m_x, B.m_y)) return grid.GetEstimateValue(B.m_x, B.m_y);
    return Manhattan(A.m_x, A.m_y, B.m_x, B.m_y);
}

bool AStar::Walkable(const Node& from, const Node& to, const AStarGrid& grid) {
    if (to.m_metaType == MetaType::Block) return false;
    if (to.m_metaType != MetaType::Sea) return true;
    if (from.m_metaType == to.m_metaType) return true;
    return grid.boatVisible && to.m_x == grid.boatx && to.m_y == grid.boaty;
}

// The start's region at index 0 is not tested. The first sea region after it settles the answer:
// it must be the boat's, with the boat visible.
bool AStar::Walkable(const std::vector<std::string>& polygonPath, const AStarGrid& grid) {
    if (!grid.IsPolygonValid()) return false;
    if (polygonPath.size() < 2) return true;
    const std::string boatPolygon = grid.PolygonIdOf(grid.boatx, grid.boaty);
    for (std::size_t i = 1; i < polygonPath.size(); ++i)
        if (grid.PolygonTypeOf(polygonPath[i]) == MetaType::Sea)
            return grid.boatVisible && polygonPath[i] == boatPolygon;
    return true;
}

// Follows the parents the last search left in the nodes. A chain that ends in null before meeting
// start is returned whole.
std::vector<Node*> AStar::RetracePath(Node& start, Node& end) {
    std::vector<Node*> path;
    for (Node* n = &end; n && n != &start; n = n->m_parent) path.push_back(n);
    std::reverse(path.begin(), path.end());
    return path;
}

std::optional<std::vector<Node*>> AStar::_FindPath(Node& startNode, Node& targetNode, AStarGrid& grid) {
    RequireGridNode(grid, startNode, "start");
    RequireGridNode(grid, targetNode, "target");
    const std::size_t cells = grid.nodes.size();
    if (!grid.scratch_) grid.scratch_ = std::make_shared<AStarGrid::Scratch>(cells);
    AStarGrid::Scratch& s = *grid.scratch_;
    // Raising the number forgets the previous search without clearing arrays. After 4294967295 it
    // wraps to 0, and old stamps are wiped because they could match a reused number.
    if (++s.current == 0) {
        std::fill(s.stamp.begin(), s.stamp.end(), 0);
        s.current = 1;
    }
    s.heap.clear();
    s.touched.clear();
    const std::uint32_t cur = s.current;
    const std::uint8_t* kind = grid.kinds_.data();
    const std::uint8_t* except = grid.except_.data();
    const std::uint8_t* hasEst = grid.hasEstimate_.data();
    const std::int32_t* est = grid.estimate_.data();
    const std::int32_t W = grid.sizeX, flip = grid.flipY;
    // -1 for a boat outside the grid; it equals no cell index, so the boat exceptions below do not
    // apply.
    const std::int64_t boat = grid.DenseIndex(grid.boatx, grid.boaty);
    const bool boatVisible = grid.boatVisible;
    constexpr std::uint8_t kSea = static_cast<std::uint8_t>(MetaType::Sea);
    constexpr std::uint8_t kBlock = static_cast<std::uint8_t>(MetaType::Block);

    const std::int32_t start = grid.IndexOf(startNode), target = grid.IndexOf(targetNode);
    // The estimate to the target depends on the node only through its kind and cell.
    const std::uint8_t tKind = kind[target];
    const bool tAnyKind = tKind == kSea && target == boat;
    // An override of 5 on the target makes h 5 for every cell of matching kind, leaving g to
    // decide.
    const bool tHas = hasEst[target] != 0;
    const std::int32_t tVal = est[target], tx = targetNode.m_x, ty = targetNode.m_y;

    auto touch = [&](std::int32_t i) {
        s.stamp[static_cast<std::size_t>(i)] = cur;
        s.touched.push_back(i);
    };
    // The start's costs are reset for each search; its parent and the target's are cleared.
    touch(start);
    s.g[start] = 0;
    s.h[start] = 0;
    s.parent[start] = -1;
    s.state[start] = AStarGrid::Scratch::kOpen;
    std::uint32_t seq = 0;
    s.Push(start, AStarGrid::Scratch::Key(0, 0), seq++);
    std::size_t expanded = 0;
    bool found = false;

    while (!s.heap.empty()) {
        const std::int32_t c = s.Pop();
        s.state[static_cast<std::size_t>(c)] = AStarGrid::Scratch::kClosed;
        ++expanded;
        // Tested on removal, not on discovery, so a cheaper way to the target can still replace
        // its parent meanwhile. When start is the target, the path is empty.
        if (c == target) {
            found = true;
            break;
        }
        const std::int32_t cx = c % W, cy = c / W;
        const std::uint8_t cKind = kind[c];
        const std::int32_t gc = s.g[static_cast<std::size_t>(c)];
        std::int32_t around[4], ax[4], ay[4];
        int n = 0;
        auto add = [&](std::int32_t i, std::int32_t x, std::int32_t y) {
            around[n] = i;
            ax[n] = x;
            ay[n++] = y;
        };
        // (x-1, y), (x, y - flipY), (x, y + flipY), (x+1, y)
        if (cx > 0) add(c - 1, cx - 1, cy);
        // The order of these calls sets seq and so decides ties. With W = 5 and flip = -1, cell 7
        // at (2, 1) adds cell 12 here and cell 2 next.
        if (const std::int32_t y = cy - flip; y >= 0 && y < grid.sizeY) add(c - flip * W, cx, y);
        if (const std::int32_t y = cy + flip; y >= 0 && y < grid.sizeY) add(c + flip * W, cx, y);
        if (cx + 1 < W) add(c + 1, cx + 1, cy);
        for (int k = 0; k < n; ++k) {
            const std::int32_t nb = around[k];
            const std::size_t u = static_cast<std::size_t>(nb);
            // Holds for the target as well, so an excepted target is not reached from another
            // cell.
            if (except[u]) continue;
            const std::uint8_t nKind = kind[u];
            // The step rule.
            if (nKind == kBlock) continue;
            if (nKind == kSea && cKind != kSea && !(boatVisible && nb == boat)) continue;
            const bool seen = s.stamp[u] == cur;
            if (seen && s.state[u] == AStarGrid::Scratch::kClosed) continue;
            std::int32_t step;
            // The price of entering nb: from land onto the boat's sea cell it is the override or
            // 1, but from there back to land 999999, even if the land cell has an override.
            if (cKind != nKind && !(nKind == kSea && nb == boat))
                step = kOtherKind;
            else
                step = hasEst[u] ? est[u] : 1;
            const std::int32_t newCost = WrapAdd(gc, step);  // + the neighbour's cost, 0 for what is walkable
            const bool open = seen;                          // touched and not closed
            if (open && !(newCost < s.g[u])) continue;
            std::int32_t hh;
            if (nKind != tKind && !tAnyKind)
                hh = kOtherKind;
            else
                hh = tHas ? tVal : Manhattan(ax[k], ay[k], tx, ty);
            s.g[u] = newCost;
            s.h[u] = hh;
            s.parent[u] = c;
            const std::int64_t key = AStarGrid::Scratch::Key(WrapAdd(newCost, hh), hh);
            if (!open) {
                touch(nb);
                s.state[u] = AStarGrid::Scratch::kOpen;
                s.Push(nb, key, seq++);
            } else {
                // h is fixed for a cell, so a lower cost normally lowers the key and SiftUp does
                // the work. SiftDown covers a sum that wrapped, and needs heapPos read again after
                // the move.
                const std::size_t at = static_cast<std::size_t>(s.heapPos[u]);
                s.heap[at].key = key;
                s.SiftUp(at);
                s.SiftDown(static_cast<std::size_t>(s.heapPos[u]));
            }
        }
    }
    grid.lastExpanded_ = expanded;

    // What the search leaves in the nodes, as the plain search would have written it.
    Node* all = grid.nodes.data();
    for (std::int32_t i : s.touched) {
        Node& node = all[i];
        const std::size_t u = static_cast<std::size_t>(i);
        node.gCost = s.g[u];
        node.hCost = s.h[u];
        node.m_parent = s.parent[u] < 0 ? nullptr : &all[s.parent[u]];
        node.m_parentKeep.reset();
    }
    // An unreached target is not in touched; without this it would keep an old parent and
    // RetracePath would follow a stale route.
    if (s.stamp[static_cast<std::size_t>(target)] != cur) {
        targetNode.m_parent = nullptr;
        targetNode.m_parentKeep.reset();
    }
    // Leftover heap positions of nodes still open do not matter: the next search stamps afresh.
    if (!found) return std::nullopt;
    std::vector<Node*> path;
    for (std::int32_t i = target; i != start && i >= 0; i = s.parent[static_cast<std::size_t>(i)])
        path.push_back(&all[i]);
    std::reverse(path.begin(), path.end());
    return path;
}

std::optional<std::vector<Node*>> AStar::FindPath(Node& startNode, Node& targetNode, AStarGrid& grid) {
    RequireGridNode(grid, startNode, "start");
    RequireGridNode(grid, targetNode, "target");
    if (!targetNode.walkable()) return std::nullopt;
    if (!grid.IsPolygonValid()) return _FindPath(startNode, targetNode, grid);
    auto walk = grid.GetConnectionPolygons(startNode.m_x, startNode.m_y, targetNode.m_x, targetNode.m_y);
    if (!walk || walk->empty() || !Walkable(*walk, grid)) return std::nullopt;
    bool crossesSea = false;
    for (std::size_t i = 1; i < walk->size() && !crossesSea; ++i)
        crossesSea = grid.PolygonTypeOf((*walk)[i]) == MetaType::Sea;
    if (!crossesSea) return _FindPath(startNode, targetNode, grid);
    Node* boat = grid.GetNodeFromPosition(grid.boatx, grid.boaty);
    // Walkable already required a visible boat for a sea region, so what remains here is a boat
    // outside the grid.
    if (!grid.boatVisible || !boat) return _FindPath(startNode, targetNode, grid);
    auto first = _FindPath(startNode, *boat, grid);
    if (!first || first->empty()) return first;
    // Overwrites costs and parents in the nodes, but the first path is unaffected because its
    // pointers are already collected.
    auto second = _FindPath(*boat, targetNode, grid);
    if (!second) return first;
    // A path leaves out its start, so the boat appears once: [a, boat] and [b, target] join to [a,
    // boat, b, target].
    first->insert(first->end(), second->begin(), second->end());
    return first;
}

}  // namespace jex
