#pragma once
// What the texts with inline images share: the child images that draw over their lines, and the
// sprites of the item atlas.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Image.h"
#include "platform/engine/Sprite.h"

namespace jex {

// A new child image of owner's object, as the toolkit makes a default one: on the owner's layer,
// at local zero, unrotated, unscaled, taking no pointer hits.
engine::Image* NewChildImage(engine::Component& owner);

// The sprite of that name in "atlasitem.u3d", loaded without taking a reference on the bundle: a
// text is rebuilt many times and never gives one back. Null for an empty name or none.
engine::Sprite* AtlasSprite(const std::string& name);

}  // namespace jex
