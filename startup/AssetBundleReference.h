#pragma once
// Ties an object to a reference on a bundle: when the object is destroyed, that reference is released
// (and at the last one the bundle goes with all its assets).
#include <string>

#include "platform/engine/Component.h"

namespace jex {

class AssetBundleReference : public engine::Component {
    JEX_COMPONENT(AssetBundleReference)
  public:
    std::string assetBundleName;

  protected:
    void OnDestroy() override;
};

}  // namespace jex
