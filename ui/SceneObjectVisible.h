#pragma once
// Keeps a world object off the drawn layers while it is outside the camera's view (widened by
// default, so that objects appear before they come in sight): on its default layer while in range,
// on the hide layer while out of it. Layers change only when the state flips.
#include <cstdint>

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace jex {

class SceneObjectVisible : public engine::Component {
    JEX_COMPONENT(SceneObjectVisible)
  public:
    bool calculateVisible = true;
    // The camera of the test: the main camera, found when needed.
    engine::Ref<engine::Camera> mCamera;
    engine::Ref<engine::Transform> mCachedTransform;
    bool mVisible = false;
    // Both viewport coordinates must lie in [viewportX, viewportY].
    float viewportX = -0.6f;
    float viewportY = 1.55f;
    std::int32_t mDefaultLayer = 0;
    std::int32_t mDefaultHideLayer;

    SceneObjectVisible();

    // w becomes the lower bound, h the upper bound.
    void SetViewport(float w, float h) {
        viewportX = w;
        viewportY = h;
    }
    void SetDefaultLayer(std::int32_t layer) { mDefaultLayer = layer; }
    void SetDefaultHideLayer(std::int32_t layer) { mDefaultHideLayer = layer; }
    bool visible() const { return mVisible; }

  protected:
    // Derived objects (the world map's tiles) run these first, then their own.
    void OnCreate() override;
    void OnFrame() override;
};

}  // namespace jex
