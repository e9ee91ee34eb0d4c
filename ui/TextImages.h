#pragma once
// What the texts with inline images share: the child images that draw over their lines, and the
// sprites of the item atlas.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Image.h"
#include "platform/engine/Sprite.h"

namespace jex {

// A new child image of owner's object, as the toolkit makes a default one: on the owner's layer,
// at local zero, unrotated, unscaled, taking no pointer hits.
engine::Image* NewChildImage(engine::Component& owner);

// Brings a text's pool of images to `needed`: destroyed ones dropped, an empty pool filled with the
// images under the owner (inactive ones too with includeInactive), new child images added, and the
// images past `needed` left without a sprite and disabled.
void FitImagePool(std::vector<engine::Ref<engine::Image>>& pool, engine::Component& owner, std::size_t needed,
                  bool includeInactive);

// The sprite of that name in "atlasitem.u3d", loaded without taking a reference on the bundle: a
// text is rebuilt many times and never gives one back. Null for an empty name or none.
engine::Sprite* AtlasSprite(const std::string& name);

}  // namespace jex
