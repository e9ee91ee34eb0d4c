#pragma once
// A canvas: the root of a tree of UI objects that is drawn and hit as one. A root canvas in
// screen space lays itself out over the screen in every frame's layout step (and when it becomes
// live): its rectangle is the screen (or its camera's part of it) divided by scaleFactor. An
// overlay canvas lies in screen pixels (world x, y = screen x, y); a camera canvas lies
// planeDistance in front of its camera, rotated with it and scaled so that it fills the camera's
// view. A camera canvas without a camera behaves as an overlay one. A camera canvas whose camera
// is one of its own objects keeps its own place (placing it in front of that camera would carry
// the camera along) and takes the size, and the scale of an orthographic camera.
#include <cstdint>

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"

namespace engine {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
    JEX_COMPONENT(Canvas)
  public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float scaleFactor = 1;
    float planeDistance = 100;
    // Among root canvases of one kind: greater orders draw later (on top) and are hit first.
    std::int32_t sortingOrder = 0;

    // No live canvas above it.
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The camera that shows it, or null when it lies in screen pixels.
    Camera* eventCamera() const;
    RectTransform* rectTransform() const;

    // Lays a root screen-space canvas out over the screen; nothing for others.
    void UpdatePlacement();

    // The nearest live canvas on t or above it.
    static Canvas* Of(const Transform* t);

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
