/*
 * Exposes path-finding nodes to Lua and settles who keeps them alive. A grid's node is handed out
 * as a shared pointer that owns the grid, while a node made by a script owns itself. The parent
 * link is a raw pointer, so SetParent stores a second, owning pointer whenever the grid's own
 * lifetime does not cover the parent, and Parent relies on it when reading back.
 */
#include <stdexcept>

#include "dungeon/AStarGrid.h"
#include "dungeon/DungeonBindings.h"
#include "dungeon/NodeLua.h"
#include "dungeon/ScriptKinds.h"
#include "platform/lua/Binding.h"

namespace jex {

std::shared_ptr<Node> NodeHandle(Node* n) {
    if (!n) return nullptr;
    if (AStarGrid* g = n->owner()) {
        // The lock succeeds only while a shared_ptr owns the grid, so a grid on the stack or held
        // by value ends in the exception.
        auto keep = g->weak_from_this().lock();
        if (!keep) throw std::logic_error("a node of a grid that scripts do not hold");
        // The aliasing constructor points at n but counts references on the grid, so the handle
        // never deletes the node itself.
        return std::shared_ptr<Node>(keep, n);
    }
    throw std::logic_error("a node that belongs to no grid");
}

std::shared_ptr<ListNode> FreshListNode(const std::vector<Node*>& nodes) {
    auto list = std::make_shared<jexlua::VectorList<std::shared_ptr<Node>>>();
    list->items.reserve(nodes.size());
    for (Node* n : nodes) list->items.push_back(NodeHandle(n));
    return list;
}

namespace {
std::shared_ptr<Node> MakeNode(std::int32_t x, std::int32_t y, std::int64_t meta_type) {
    return std::make_shared<Node>(x, y, MetaTypeFromScript(meta_type));
}
std::shared_ptr<Node> Parent(Node& self) {
    Node* p = self.m_parent;
    if (!p) return nullptr;
    if (p->owner()) return NodeHandle(p);
    // An ownerless parent set directly in m_parent has no keeper, and a handle to it could dangle.
    if (!self.m_parentKeep) throw std::logic_error("the node's parent is out of reach of scripts");
    return std::shared_ptr<Node>(self.m_parentKeep, p);
}
// A parent of the same grid lives with it; any other is kept alive by the node.
void SetParent(Node& self, std::shared_ptr<Node> p) {
    // The raw pointer is read before std::move empties p below. A null p clears both the parent
    // and its keeper.
    self.m_parent = p.get();
    const bool sameGrid = p && p->owner() && p->owner() == self.owner();
    self.m_parentKeep = sameGrid ? nullptr : std::shared_ptr<const void>(std::move(p));
}
std::int32_t Meta(const Node& n) {
    return static_cast<std::int32_t>(n.m_metaType);
}
}  // namespace

void RegisterNode(lua_State* L) {
    jexlua::Class<Node>(L, "Node")
        .Factory<&MakeNode>()
        .ReadOnlyField<&Node::m_x>("x")
        .ReadOnlyField<&Node::m_y>("y")
        .Property<&Meta>("Meta")
        .Property<&Node::walkable>("walkable")
        .Property<&Node::sea>("sea")
        .Property<&Node::cost>("cost")
        .Property<&Node::fCost>("fCost")
        .Field<&Node::gCost>("gCost")
        .Field<&Node::hCost>("hCost")
        .Property<&Parent, &SetParent>("parent")
        .Method<&Node::SetWalkable>("SetWalkable")
        .Meta<&Node::ToString>("__tostring");
}

void RegisterListNode(lua_State* L) {
    jexlua::RegisterList<std::shared_ptr<Node>>(L, "ListNode");
}

void RegisterListString(lua_State* L) {
    jexlua::RegisterList<std::string>(L, "ListString");
}

}  // namespace jex
