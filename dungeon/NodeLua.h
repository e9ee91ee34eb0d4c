#pragma once
// How path-finding nodes cross into scripts: as handles that keep their grid alive.
#include <memory>
#include <string>
#include <vector>

#include "dungeon/Node.h"
#include "platform/lua/LuaList.h"

namespace jex {

using ListNode = jexlua::NativeList<std::shared_ptr<Node>>;
using ListString = jexlua::NativeList<std::string>;

// A grid's node shares its grid's ownership; null stays null.
std::shared_ptr<Node> NodeHandle(Node* n);
std::shared_ptr<ListNode> FreshListNode(const std::vector<Node*>& nodes);

}  // namespace jex
