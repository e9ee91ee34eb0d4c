#pragma once
// One cell of a path-finding grid, with the costs and parent that the last search left in it.
#include <cstdint>
#include <memory>
#include <string>

#include "dungeon/TileType.h"
#include "dungeon/Vector2Int.h"

namespace jex {

class AStarGrid;

class Node {
  public:
    Node(std::int32_t x, std::int32_t y, MetaType meta_type) : m_x(x), m_y(y), m_metaType(meta_type) {}

    std::int32_t m_x;
    std::int32_t m_y;
    MetaType m_metaType;
    Node* m_parent = nullptr;
    std::int32_t gCost = 0;
    std::int32_t hCost = 0;

    bool walkable() const { return m_metaType != MetaType::Block; }
    bool sea() const { return m_metaType == MetaType::Sea; }
    // Costs wrap as 32-bit arithmetic does.
    std::int32_t fCost() const { return WrapAdd(gCost, hCost); }
    std::int32_t cost() const { return m_metaType == MetaType::Block ? 1 : 0; }
    // A Sea node made walkable becomes None.
    void SetWalkable(bool val);
    std::string ToString() const;

    // The grid whose node this is; null for a node made on its own.
    AStarGrid* owner() const { return m_owner; }
    // Keeps a parent alive that a script set and that belongs to no grid (grid nodes live with
    // their grid, which their handles keep alive).
    std::shared_ptr<const void> m_parentKeep;

  private:
    friend class AStarGrid;
    AStarGrid* m_owner = nullptr;
};

}  // namespace jex
