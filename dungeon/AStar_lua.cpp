#include "dungeon/AStar.h"
#include "dungeon/DungeonBindings.h"
#include "dungeon/NodeLua.h"
#include "platform/lua/Binding.h"

namespace jex {

namespace {
// Nodes of another grid, or of none, are an error to the script.
std::shared_ptr<ListNode> FindPath(Node& startNode, Node& targetNode, AStarGrid& grid) {
    auto path = AStar::FindPath(startNode, targetNode, grid);
    if (!path) return nullptr;
    return FreshListNode(*path);
}
}  // namespace

void RegisterAStar(lua_State* L) {
    jexlua::Class<AStar>(L, "AStar").Static<&FindPath>("FindPath");
}

}  // namespace jex
