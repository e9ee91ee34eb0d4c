/*
 * Searches the grid for a path, in one leg or, when the polygon walk crosses sea and the boat is
 * visible inside the grid, in two legs that meet at the boat. FindPath makes that choice and
 * _FindPath runs each leg. Costs and parent links live in the grid's own nodes, so every search
 * overwrites what an earlier one left there.
 */
#include "dungeon/literal/AStarLiteral.h"

#include <algorithm>

#include "dungeon/AStar.h"

namespace jex::literal {

namespace {
bool In(const std::vector<Node*>& list, const Node* n) {
    return std::find(list.begin(), list.end(), n) != list.end();
}
}  // namespace

std::optional<std::vector<Node*>> _FindPath(Node& startNode, Node& targetNode, AStarGrid& grid) {
    RequireGridNode(grid, startNode, "start");
    RequireGridNode(grid, targetNode, "target");
    startNode.m_parent = nullptr;
    targetNode.m_parent = nullptr;
    startNode.m_parentKeep.reset();
    targetNode.m_parentKeep.reset();
    // Every later cost builds on this one, so a value left by an earlier search would shift them
    // all.
    startNode.gCost = 0;
    startNode.hCost = 0;
    std::vector<Node*> open{&startNode};
    std::vector<Node*> closed;
    while (!open.empty()) {
        std::size_t best = 0;
        for (std::size_t i = 1; i < open.size(); ++i) {
            const Node* n = open[i];
            const Node* c = open[best];
            // Strict comparisons keep the earliest entry on a full tie: for (fCost, hCost) of (10,
            // 6), (10, 4), (10, 4), index 1 wins.
            if (n->fCost() < c->fCost() || (n->fCost() == c->fCost() && n->hCost < c->hCost)) best = i;
        }
        Node* current = open[best];
        // Erasing keeps the remaining order, which decides ties; swapping with the last entry
        // could change the path.
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(best));
        closed.push_back(current);
        if (current == &targetNode) return AStar::RetracePath(startNode, targetNode);
        for (Node* neighbour : grid.GetConnections(*current)) {
            if (!AStar::Walkable(*current, *neighbour, grid) || In(closed, neighbour)) continue;
            const std::int32_t newCost = WrapAdd(
                WrapAdd(current->gCost, AStar::GetEstimate(*current, *neighbour, grid)), neighbour->cost());
            const bool inOpen = In(open, neighbour);
            // A node outside the open list may hold a gCost from an earlier search, so its first
            // visit overwrites it without trusting the comparison.
            if (newCost < neighbour->gCost || !inOpen) {
                neighbour->gCost = newCost;
                neighbour->hCost = AStar::GetEstimate(*neighbour, targetNode, grid);
                neighbour->m_parent = current;
                neighbour->m_parentKeep.reset();
                if (!inOpen) open.push_back(neighbour);
            }
        }
    }
    return std::nullopt;
}

std::optional<std::vector<Node*>> FindPath(Node& startNode, Node& targetNode, AStarGrid& grid) {
    RequireGridNode(grid, startNode, "start");
    RequireGridNode(grid, targetNode, "target");
    if (!targetNode.walkable()) return std::nullopt;
    if (!grid.IsPolygonValid()) return _FindPath(startNode, targetNode, grid);
    auto walk = grid.GetConnectionPolygons(startNode.m_x, startNode.m_y, targetNode.m_x, targetNode.m_y);
    if (!walk || walk->empty() || !AStar::Walkable(*walk, grid)) return std::nullopt;
    std::optional<std::string> sea;
    // Starts at the second polygon: a walk that has sea only in its first one is searched
    // directly.
    for (std::size_t i = 1; i < walk->size(); ++i)
        if (grid.PolygonTypeOf((*walk)[i]) == MetaType::Sea) {
            sea = (*walk)[i];
            break;
        }
    if (!sea) return _FindPath(startNode, targetNode, grid);
    if (grid.boatVisible && grid.Inside(grid.boatx, grid.boaty)) {
        Node& boat = *grid.GetNodeFromPosition(grid.boatx, grid.boaty);
        auto first = _FindPath(startNode, boat, grid);
        if (!first) return std::nullopt;
        if (first->empty()) return first;
        auto second = _FindPath(boat, targetNode, grid);
        // The first leg is already held as a list, so the second search may rewrite the nodes'
        // parents. If the boat cannot reach the target, the path to the boat is still the result.
        if (!second) return first;
        for (Node* n : *second) first->push_back(n);
        return first;
    }
    return _FindPath(startNode, targetNode, grid);
}

}  // namespace jex::literal
