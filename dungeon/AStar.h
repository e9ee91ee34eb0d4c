#pragma once
// Four-neighbour A* over an AStarGrid with the sea-and-boat rule: land reaches the sea only onto the
// boat's cell, the sea connects to itself, and leaving the sea for land costs 999999 a step. With
// region polygons the search is split at the boat when the walk must cross a sea region.
//
// The open list is a binary heap keyed on (fCost, hCost, order of entry), which is the order the
// plain list's scan picks in: lowest f, then lowest h, then the entry that came first; a node whose
// cost falls keeps its entry number. Per-search stamps replace the lists' membership tests, and
// nothing is allocated per search once the grid is warm but the path returned.
#include <optional>
#include <string>
#include <vector>

#include "dungeon/AStarGrid.h"

namespace jex {

class AStar {
  public:
    // The path without the start and ending with the target; empty when they are the same node,
    // absent when there is none. start and target must be nodes of grid (std::invalid_argument).
    static std::optional<std::vector<Node*>> FindPath(Node& startNode, Node& targetNode, AStarGrid& grid);
    static std::optional<std::vector<Node*>> _FindPath(Node& startNode, Node& targetNode, AStarGrid& grid);
    // The step rule.
    static bool Walkable(const Node& from, const Node& to, const AStarGrid& grid);
    // The region walk test.
    static bool Walkable(const std::vector<std::string>& polygonPath, const AStarGrid& grid);
    static std::int32_t GetEstimate(const Node& A, const Node& B, const AStarGrid& grid);
    static std::vector<Node*> RetracePath(Node& start, Node& end);

    static constexpr std::int32_t kOtherKind = 999999;
};

// Throws unless node is one of grid's own; which says "start" or "target".
void RequireGridNode(const AStarGrid& grid, const Node& node, const char* which);

}  // namespace jex
