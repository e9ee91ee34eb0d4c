/*
 * Looks sprites up by name with a linear search over a list registered as a component field; empty
 * entries are skipped.
 */
#include "ui/SpriteReference.h"

namespace jex {

namespace {
void Fields(engine::ComponentType& t) {
    t.ReferenceList("m_spriteList", &SpriteReference::m_spriteList);
}
}  // namespace

JEX_DEFINE_COMPONENT(SpriteReference, engine::Component, "SpriteReference", &Fields)

engine::Sprite* SpriteReference::GetSprite(const std::string& strName) const {
    for (const auto& s : m_spriteList)
        if (s && s->name() == strName) return s.get();
    return nullptr;
}

void SpriteReference::OnDestroy() {
    // Lets go of the sprite references; a lookup after this returns null.
    m_spriteList.clear();
}

}  // namespace jex
