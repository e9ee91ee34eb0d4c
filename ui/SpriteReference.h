#pragma once
// Sprites by name for scripts, from a list set on the object template:
//
//   {"type": "SpriteReference", "fields": {"m_spriteList": [
//       {"asset": "coin", "bundle": "atlasitem.u3d", "type": "Engine.Sprite"}, ...]}}
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Sprite.h"

namespace jex {

class SpriteReference : public engine::Component {
    JEX_COMPONENT(SpriteReference)
  public:
    std::vector<engine::Ref<engine::Sprite>> m_spriteList;

    // The first sprite of the list named exactly strName; null when there is none.
    engine::Sprite* GetSprite(const std::string& strName) const;

  protected:
    void OnDestroy() override;
};

}  // namespace jex
