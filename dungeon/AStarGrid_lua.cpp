/*
 * Exposes AStarGrid to Lua through free functions that adapt its C++ results to what scripts can
 * hold. Two factories build a grid, one from a tile grid and one from a size with optional cell
 * kinds. Lookups of one node go through NodeHandle and computed node collections through
 * FreshListNode, while GetNodes gives a live view of the grid's own storage. Members whose types
 * need no adapting are bound directly.
 */
#include <fmt/format.h>

#include "dungeon/AStarGrid.h"
#include "dungeon/DungeonBindings.h"
#include "dungeon/NodeLua.h"
#include "dungeon/ScriptKinds.h"
#include "platform/lua/Binding.h"

namespace jex {

namespace {
std::shared_ptr<AStarGrid> FromTiles(Grid<TileType>& data) {
    return std::make_shared<AStarGrid>(data);
}
// The world-map form: a Lua array of MetaType integers, row by row (nil: all None).
std::shared_ptr<AStarGrid> FromMetas(std::int32_t x, std::int32_t y,
                                     std::optional<std::vector<std::int64_t>> metas) {
    // With nil the constructor gets a null pointer, which stays distinct from an empty table: that
    // one arrives as a vector of zero kinds.
    if (!metas) return std::make_shared<AStarGrid>(x, y, nullptr);
    std::vector<MetaType> kinds;
    kinds.reserve(metas->size());
    for (std::size_t i = 0; i < metas->size(); ++i) {
        try {
            kinds.push_back(MetaTypeFromScript((*metas)[i]));
        } catch (const std::invalid_argument& e) {
            // Lua arrays count from 1, so a bad value at i = 2 is reported as metas[3]. The
            // rethrow keeps the exception type and adds only the position.
            throw std::invalid_argument(fmt::format("metas[{0}]: {1}", i + 1, e.what()));
        }
    }
    return std::make_shared<AStarGrid>(x, y, &kinds);
}
// The grid's own nodes, read-only: the search indexes them by cell.
std::shared_ptr<ListNode> GetNodes(AStarGrid& g) {
    // shared_from_this needs a grid that a shared_ptr already owns; both factories see to that
    // with make_shared.
    std::shared_ptr<AStarGrid> self = g.shared_from_this();
    // Both lambdas hold the grid, so the view keeps it alive and reads the current size and node
    // at each call. Each element is an aliasing shared_ptr: it points into the grid's node storage
    // but shares ownership of the whole grid, so a script may keep one node after dropping the
    // view.
    return std::make_shared<jexlua::ListView<std::shared_ptr<Node>>>(
        [self] { return self->GetNodes().size(); },
        [self](std::size_t i) { return std::shared_ptr<Node>(self, &self->GetNodes()[i]); });
}
std::shared_ptr<Node> GetNodeFromPosition(AStarGrid& g, std::int32_t x, std::int32_t y) {
    return NodeHandle(g.GetNodeFromPosition(x, y));
}
std::shared_ptr<ListNode> GetConnections(AStarGrid& g, Node& n) {
    return FreshListNode(g.GetConnections(n));
}
std::shared_ptr<ListNode> Nearby4(AStarGrid& g, std::int32_t x, std::int32_t y) {
    return FreshListNode(g.GetNearbyWalkableNode4(x, y));
}
std::shared_ptr<ListNode> Nearby(AStarGrid& g, std::int32_t x, std::int32_t y) {
    return FreshListNode(g.GetNearbyWalkableNode(x, y));
}
std::shared_ptr<Node> NearbyByDir(AStarGrid& g, std::int32_t x, std::int32_t y, std::int32_t iDir) {
    return NodeHandle(g.GetNearbyWalkableNodeByDir(x, y, iDir));
}
std::shared_ptr<Node> UnwalkableByDir(AStarGrid& g, std::int32_t x, std::int32_t y, std::int32_t iDir) {
    return NodeHandle(g.GetUnwalkableNodeByDir(x, y, iDir));
}
std::shared_ptr<Node> BoatNode(AStarGrid& g) {
    return NodeHandle(g.GetBoatNode());
}
std::int32_t PolygonTypeOf(AStarGrid& g, const std::string& id) {
    // The enum crosses to the script as a plain integer.
    return static_cast<std::int32_t>(g.PolygonTypeOf(id));
}
std::shared_ptr<ListString> ConnectionPolygons(AStarGrid& g, std::int32_t x1, std::int32_t y1,
                                               std::int32_t x2, std::int32_t y2) {
    auto walk = g.GetConnectionPolygons(x1, y1, x2, y2);
    // An absent walk gives a null list, so a script can tell it from a walk that is present but
    // crosses no polygons.
    if (!walk) return nullptr;
    return std::make_shared<jexlua::VectorList<std::string>>(std::move(*walk));
}
}  // namespace

void RegisterAStarGrid(lua_State* L) {
    // The wrappers Nearby4, Nearby, NearbyByDir and UnwalkableByDir appear to scripts under the
    // longer names of the grid's methods, so renaming a wrapper here does not change the script
    // interface.
    jexlua::Class<AStarGrid>(L, "AStarGrid")
        .Factory<&FromTiles, &FromMetas>()
        .Method<&GetNodes>("GetNodes")
        .Method<&GetNodeFromPosition>("GetNodeFromPosition")
        .Method<&GetConnections>("GetConnections")
        .Method<&Nearby4>("GetNearbyWalkableNode4")
        .Method<&Nearby>("GetNearbyWalkableNode")
        .Method<&NearbyByDir>("GetNearbyWalkableNodeByDir")
        .Method<&UnwalkableByDir>("GetUnwalkableNodeByDir")
        .Field<&AStarGrid::boatx>("BoatX")
        .Field<&AStarGrid::boaty>("BoatY")
        .Field<&AStarGrid::boatVisible>("IsBoatVisible")
        .Method<&BoatNode>("GetBoatNode")
        .Method<&AStarGrid::AddExcept>("AddExcept")
        .Method<&AStarGrid::IsExcept>("IsExcept")
        .Method<&AStarGrid::RemoveExcept>("RemoveExcept")
        .Method<&AStarGrid::AddEstimate>("AddEstimate")
        .Method<&AStarGrid::IsEstimated>("IsEstimated")
        .Method<&AStarGrid::GetEstimateValue>("GetEstimateValue")
        .Property<&AStarGrid::IsPolygonValid>("IsPolygonValid")
        .Method<&AStarGrid::PolygonIdOf>("PolygonIdOf")
        .Method<&PolygonTypeOf>("PolygonTypeOf")
        .Method<&ConnectionPolygons>("GetConnectionPolygons");
}

}  // namespace jex
