#pragma once
// The plain path search: an open list scanned for the lowest fCost (then hCost, then list order) and
// a closed list, both plain lists. With the same mends as AStar (the start's costs reset, nodes of the
// grid only), it must leave the same paths and the same costs and parents in every node.
#include <optional>
#include <vector>

#include "dungeon/AStarGrid.h"

namespace jex::literal {

std::optional<std::vector<Node*>> FindPath(Node& startNode, Node& targetNode, AStarGrid& grid);
std::optional<std::vector<Node*>> _FindPath(Node& startNode, Node& targetNode, AStarGrid& grid);

}  // namespace jex::literal
