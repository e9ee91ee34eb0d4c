#pragma once
// A data asset that carries one sprite, read and written by the scripts. The sprite is held weakly:
// once its bundle releases it, the field reads as null.
#include "platform/engine/Object.h"
#include "platform/engine/Sprite.h"

namespace jex {

class SpriteScriptableObject {
  public:
    engine::Sprite* sprite() const { return sprite_.get(); }
    void setSprite(engine::Sprite* s) { sprite_ = s; }

  private:
    engine::Ref<engine::Sprite> sprite_;
};

}  // namespace jex
