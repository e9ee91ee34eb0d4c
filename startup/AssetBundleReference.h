#pragma once
// Ties an object to a reference on a bundle: when the object is destroyed, that reference is released
// (and at the last one the bundle goes with all its assets).
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace jex {

class AssetBundleReference : public engine::Component {
    JEX_COMPONENT(AssetBundleReference)
  public:
    // A copy of prototype that carries a reference named assetBundleName (kept when it has one).
    static engine::SceneObject* CopyOf(const engine::SceneObject& prototype,
                                       const std::string& assetBundleName);

    std::string assetBundleName;

  protected:
    void OnDestroy() override;
};

}  // namespace jex
