/*
 * Builds the grid's nodes and answers lookups around a cell, while keeping flat arrays by cell
 * index in step for the search. The except set and the estimate map also accept cells outside the
 * grid, which the arrays cannot hold, so a method that changes one must update the other where the
 * cell is inside. Neighbour lookups multiply their y step by flipY, so the same direction tables
 * serve both row orders. Returned pointers lead into the node vector and hold only while it is not
 * resized.
 */
#include "dungeon/AStarGrid.h"

#include <array>

namespace jex {

// Negative sizes count as 0. The enumerator's order is taken as the row-by-row index Build uses,
// and cells it does not cover become None.
AStarGrid::AStarGrid(const Grid<TileType>& data) : flipY(-1) {
    const std::int32_t x = std::max(data.SizeX(), 0), y = std::max(data.SizeY(), 0);
    std::vector<MetaType> metas;
    metas.reserve(data.GetEnumerator().size());
    for (TileType t : data.GetEnumerator())
        metas.push_back(t == TileType::Empty || t == TileType::Wall ? MetaType::Block : MetaType::None);
    Build(x, y, metas);
}

AStarGrid::AStarGrid(std::int32_t gridSizeX, std::int32_t gridSizeY, const std::vector<MetaType>* metas,
                     std::shared_ptr<TiledImport::TiledPolygons> polygons_)
    : polygons(std::move(polygons_)) {
    // An empty list makes every cell None, and as both choices below are lvalues of one type, the
    // caller's list is not copied.
    static const std::vector<MetaType> kNone;
    Build(gridSizeX, gridSizeY, metas ? *metas : kNone);
}

void AStarGrid::Build(std::int32_t x, std::int32_t y, const std::vector<MetaType>& metas) {
    CheckGridCells(x, y, "A path-finding grid");
    sizeX = x;
    sizeY = y;
    // Widened before multiplying so the product is not formed in 32 bits; a size of zero or less
    // gives no cells, matching the loops that then do nothing.
    const std::size_t cells = x > 0 && y > 0 ? static_cast<std::size_t>(x) * static_cast<std::size_t>(y) : 0;
    nodes.reserve(cells);
    kinds_.reserve(cells);
    for (std::int32_t j = 0; j < y; ++j)
        for (std::int32_t i = 0; i < x; ++i) {
            const std::size_t at =
                static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * static_cast<std::size_t>(x);
            const MetaType m = at < metas.size() ? metas[at] : MetaType::None;
            // Node and kind are appended together so that one index serves both. m_owner is a
            // plain pointer to this grid, which a copied grid's nodes would carry along wrongly.
            nodes.emplace_back(i, j, m);
            nodes.back().m_owner = this;
            kinds_.push_back(static_cast<std::uint8_t>(m));
        }
    except_.assign(cells, 0);
    hasEstimate_.assign(cells, 0);
    estimate_.assign(cells, 0);
}

// An address range test; null and an empty grid give false.
bool AStarGrid::Owns(const Node* node) const {
    return node && !nodes.empty() && node >= nodes.data() && node < nodes.data() + nodes.size();
}

Node* AStarGrid::GetNodeFromPosition(std::int32_t x, std::int32_t y) {
    const std::int64_t i = DenseIndex(x, y);
    return i < 0 ? nullptr : &nodes[static_cast<std::size_t>(i)];
}

// Same neighbour order as the search loop. Excepted cells are left out, but blocked ones are
// returned.
std::vector<Node*> AStarGrid::GetConnections(const Node& node) {
    std::vector<Node*> out;
    const std::int32_t x = node.m_x, y = node.m_y;
    const std::array<Vector2Int, 4> cells{
        {{WrapSub(x, 1), y}, {x, WrapSub(y, flipY)}, {x, WrapAdd(y, flipY)}, {WrapAdd(x, 1), y}}};
    for (const auto& c : cells)
        if (Node* n = GetNodeFromPosition(c.x, c.y); n && !IsExcept(c.x, c.y)) out.push_back(n);
    return out;
}

std::vector<Node*> AStarGrid::GetNearbyWalkableNode4(std::int32_t x, std::int32_t y) {
    std::vector<Node*> out;
    for (const auto& d : std::array<Vector2Int, 4>{{{0, 1}, {0, -1}, {-1, 0}, {1, 0}}})
        if (Node* n = GetNodeFromPosition(WrapAdd(x, d.x), WrapAdd(y, WrapMul(d.y, flipY)));
            n && n->walkable())
            out.push_back(n);
    return out;
}

// Stops after the first distance that yields something, but finishes all eight directions of it.
// Cells off those lines are not looked at: from (5, 5) at r = 2, (7, 7) is tested and (6, 7) is
// not.
std::vector<Node*> AStarGrid::GetNearbyWalkableNode(std::int32_t x, std::int32_t y) {
    static constexpr std::array<Vector2Int, 8> kRing{
        {{0, 1}, {0, -1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}}};
    std::vector<Node*> out;
    for (std::int32_t r = 1; r <= 4 && out.empty(); ++r)
        for (const auto& d : kRing)
            if (Node* n = GetNodeFromPosition(WrapAdd(x, d.x * r), WrapAdd(y, WrapMul(d.y * r, flipY)));
                n && n->walkable())
                out.push_back(n);
    return out;
}

// An iDir outside 1 to 4 leaves the step at zero, so the cell itself is tested.
Node* AStarGrid::GetNearbyWalkableNodeByDir(std::int32_t x, std::int32_t y, std::int32_t iDir) {
    Vector2Int d(0, 0);
    switch (iDir) {
        case 1:
            d = {0, 1};
            break;
        case 2:
            d = {-1, 0};
            break;
        case 3:
            d = {0, -1};
            break;
        case 4:
            d = {1, 0};
            break;
        default:
            break;
    }
    Node* n = GetNodeFromPosition(WrapAdd(x, d.x), WrapAdd(y, WrapMul(d.y, flipY)));
    return n && n->walkable() ? n : nullptr;
}

// Directions are the reverse of GetNearbyWalkableNodeByDir's: 1 steps y by -flipY here and by
// +flipY there. The starting cell's own kind is not tested.
Node* AStarGrid::GetUnwalkableNodeByDir(std::int32_t x, std::int32_t y, std::int32_t iDir) {
    Vector2Int d;
    switch (iDir) {
        case 1:
            d = {0, -1};
            break;
        case 2:
            d = {1, 0};
            break;
        case 3:
            d = {0, 1};
            break;
        case 4:
            d = {-1, 0};
            break;
        default:
            return nullptr;
    }
    d.y = WrapMul(d.y, flipY);
    Vector2Int pos(x, y);
    for (;;) {
        const Vector2Int next = pos + d;
        // At the edge the last cell inside is returned, even if it is walkable.
        if (!Inside(next.x, next.y)) return GetNodeFromPosition(pos.x, pos.y);
        pos = next;
        Node* n = GetNodeFromPosition(pos.x, pos.y);
        // n cannot be null, since Inside has just accepted the position.
        if (n->m_metaType == MetaType::Block || n->m_metaType == MetaType::Sea) return n;
    }
}

Node* AStarGrid::GetBoatNode() {
    return boatVisible ? GetNodeFromPosition(boatx, boaty) : nullptr;
}

void AStarGrid::AddExcept(std::int32_t x, std::int32_t y) {
    if (!exceptList) exceptList.emplace();
    exceptList->insert(Vector2Int(x, y));
    // A cell outside the grid stays in the set alone.
    if (auto i = DenseIndex(x, y); i >= 0) except_[static_cast<std::size_t>(i)] = 1;
}

bool AStarGrid::IsExcept(std::int32_t x, std::int32_t y) const {
    return exceptList && exceptList->count(Vector2Int(x, y)) != 0;
}

void AStarGrid::RemoveExcept(std::int32_t x, std::int32_t y) {
    if (!exceptList) return;
    exceptList->erase(Vector2Int(x, y));
    if (auto i = DenseIndex(x, y); i >= 0) except_[static_cast<std::size_t>(i)] = 0;
}

void AStarGrid::AddEstimate(std::int32_t x, std::int32_t y, std::int32_t v) {
    if (!estimates) estimates.emplace();
    // Returning before the arrays are written keeps them equal to the map: adding 5 and then 9 for
    // a cell leaves 5 in both.
    if (!estimates->emplace(Vector2Int(x, y), v).second) return;
    if (auto i = DenseIndex(x, y); i >= 0) {
        hasEstimate_[static_cast<std::size_t>(i)] = 1;
        estimate_[static_cast<std::size_t>(i)] = v;
    }
}

bool AStarGrid::IsEstimated(std::int32_t x, std::int32_t y) const {
    return estimates && estimates->count(Vector2Int(x, y)) != 0;
}

// 0 can mean no override or an override of 0; IsEstimated tells them apart.
std::int32_t AStarGrid::GetEstimateValue(std::int32_t x, std::int32_t y) const {
    if (!estimates) return 0;
    auto it = estimates->find(Vector2Int(x, y));
    return it == estimates->end() ? 0 : it->second;
}

std::string AStarGrid::PolygonIdOf(std::int32_t x, std::int32_t y) const {
    return polygons ? polygons->PolygonIdOf(x, y) : std::string();
}

// Without polygons every region counts as Block.
MetaType AStarGrid::PolygonTypeOf(const std::string& polygonid) const {
    return polygons ? polygons->PolygonTypeOf(polygonid) : MetaType::Block;
}

std::optional<std::vector<std::string>> AStarGrid::GetConnectionPolygons(std::int32_t x1, std::int32_t y1,
                                                                         std::int32_t x2,
                                                                         std::int32_t y2) const {
    if (!polygons) return std::nullopt;
    return polygons->ConnectionPath(x1, y1, x2, y2);
}

}  // namespace jex
