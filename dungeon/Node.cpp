/*
 * Switches a node between walkable and blocked, telling its owning grid if it has one, and prints
 * its coordinates.
 */
#include "dungeon/Node.h"

#include <fmt/format.h>

#include "dungeon/AStarGrid.h"

namespace jex {

void Node::SetWalkable(bool val) {
    m_metaType = val ? MetaType::None : MetaType::Block;
    if (m_owner) m_owner->KindChanged(*this);
}

std::string Node::ToString() const {
    return fmt::format("x:{0},y:{1}", m_x, m_y);
}

}  // namespace jex
