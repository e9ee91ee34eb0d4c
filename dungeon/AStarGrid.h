#pragma once
// The path-finding grid: nodes row by row (cell (x, y) at x + y * sizeX), the boat, the cells the
// search must not enter and per-cell estimate overrides, and optionally the world map's region
// polygons. A search writes its costs and parents into the grid's own nodes.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "dungeon/Grid.h"
#include "dungeon/Node.h"
#include "dungeon/TiledPolygons.h"

namespace jex {

class AStarGrid : public std::enable_shared_from_this<AStarGrid> {
  public:
    // From a dungeon floor: Empty and Wall cells are Block, the rest None; flipY -1.
    explicit AStarGrid(const Grid<TileType>& data);
    // Cell (x, y) takes metas[x + y * gridSizeX], None where metas is absent or too short; flipY +1.
    AStarGrid(std::int32_t gridSizeX, std::int32_t gridSizeY, const std::vector<MetaType>* metas,
              std::shared_ptr<TiledImport::TiledPolygons> polygons = nullptr);
    AStarGrid(const AStarGrid&) = delete;
    AStarGrid& operator=(const AStarGrid&) = delete;

    std::int32_t sizeX = 0;
    std::int32_t sizeY = 0;
    std::int32_t flipY = 1;
    bool boatVisible = false;
    std::int32_t boatx = 0;
    std::int32_t boaty = 0;

    std::vector<Node>& GetNodes() { return nodes; }
    const std::vector<Node>& GetNodes() const { return nodes; }
    Node* GetNodeFromPosition(std::int32_t x, std::int32_t y);
    std::vector<Node*> GetConnections(const Node& node);
    std::vector<Node*> GetNearbyWalkableNode4(std::int32_t x, std::int32_t y);
    std::vector<Node*> GetNearbyWalkableNode(std::int32_t x, std::int32_t y);
    Node* GetNearbyWalkableNodeByDir(std::int32_t x, std::int32_t y, std::int32_t iDir);
    Node* GetUnwalkableNodeByDir(std::int32_t x, std::int32_t y, std::int32_t iDir);
    Node* GetBoatNode();

    void AddExcept(std::int32_t x, std::int32_t y);
    bool IsExcept(std::int32_t x, std::int32_t y) const;
    void RemoveExcept(std::int32_t x, std::int32_t y);
    // A cell keeps its first value.
    void AddEstimate(std::int32_t x, std::int32_t y, std::int32_t v);
    bool IsEstimated(std::int32_t x, std::int32_t y) const;
    std::int32_t GetEstimateValue(std::int32_t x, std::int32_t y) const;

    bool IsPolygonValid() const { return polygons != nullptr; }
    std::string PolygonIdOf(std::int32_t x, std::int32_t y) const;
    MetaType PolygonTypeOf(const std::string& polygonid) const;
    std::optional<std::vector<std::string>> GetConnectionPolygons(std::int32_t x1, std::int32_t y1,
                                                                  std::int32_t x2, std::int32_t y2) const;
    const std::shared_ptr<TiledImport::TiledPolygons>& Polygons() const { return polygons; }

    // Whether node is one of this grid's own, and its index.
    bool Owns(const Node* node) const;
    std::int32_t IndexOf(const Node& node) const { return static_cast<std::int32_t>(&node - nodes.data()); }
    bool Inside(std::int64_t x, std::int64_t y) const { return x >= 0 && y >= 0 && x < sizeX && y < sizeY; }

    // How many nodes the last fast search took from its open list.
    std::size_t LastSearchExpanded() const { return lastExpanded_; }

  private:
    friend class AStar;
    friend class Node;
    void Build(std::int32_t x, std::int32_t y, const std::vector<MetaType>& metas);
    void KindChanged(const Node& n) {
        kinds_[static_cast<std::size_t>(IndexOf(n))] = static_cast<std::uint8_t>(n.m_metaType);
    }
    std::int64_t DenseIndex(std::int32_t x, std::int32_t y) const {
        return Inside(x, y) ? std::int64_t{x} + std::int64_t{y} * sizeX : -1;
    }

    std::vector<Node> nodes;
    std::shared_ptr<TiledImport::TiledPolygons> polygons;
    std::optional<std::unordered_set<Vector2Int>> exceptList;
    std::optional<std::unordered_map<Vector2Int, std::int32_t>> estimates;

    // Dense mirrors of the kinds, the except set and the overrides inside the grid, for the search.
    std::vector<std::uint8_t> kinds_;
    std::vector<std::uint8_t> except_;
    std::vector<std::uint8_t> hasEstimate_;
    std::vector<std::int32_t> estimate_;

    // The fast search's working state, made by the first search and kept (see AStar.cpp).
    struct Scratch;
    std::shared_ptr<Scratch> scratch_;
    std::size_t lastExpanded_ = 0;
};

}  // namespace jex
