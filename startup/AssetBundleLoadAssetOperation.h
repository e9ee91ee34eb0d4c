#pragma once
// An asset load from a bundle.
#include "platform/engine/SceneObject.h"
#include "startup/AssetBundleLoadOperation.h"

namespace jex {

class AssetBundleLoadAssetOperation : public AssetBundleLoadOperation {
  public:
    // The asset once it is loaded, else null.
    virtual engine::Object* GetAsset() = 0;
    // A new copy of the asset when it is a scene object, else null.
    virtual engine::SceneObject* GetSceneObject() = 0;
};

}  // namespace jex
