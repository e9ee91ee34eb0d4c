#pragma once
// What the UI event system hands to the handlers: the plain event data (select, submit) and a
// pointer's data, with the hits of a raycast.
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {

class Camera;
class Graphic;
class SceneObject;

// One graphic under a screen point.
struct RaycastResult {
    Ref<SceneObject> sceneObject;
    Ref<Graphic> graphic;
    Ref<Camera> eventCamera;  // null: the graphic lies in screen pixels
    float distance = 0;       // from the camera along its forward (0 in screen pixels)
    int depth = 0;            // place in the draw order: greater is nearer the front
    int sortingOrder = 0;     // of the root canvas
    int index = 0;            // place in the raycast's list, front-most 0
    Vector3 worldPosition{};
    Vector2 screenPosition{};
    bool isValid() const;
};

class BaseEventData : public std::enable_shared_from_this<BaseEventData> {
  public:
    virtual ~BaseEventData() = default;
    SceneObject* selectedObject() const;
    bool used() const { return used_; }
    void Use() { used_ = true; }
    void Reset() { used_ = false; }

  private:
    bool used_ = false;
};

class PointerEventData : public BaseEventData {
  public:
    int pointerId = 0;
    Vector2 position{};
    Vector2 delta{};
    Vector2 pressPosition{};
    double clickTime = 0;  // unscaled time of the last press
    int clickCount = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<SceneObject> pointerEnter;     // the object entered
    Ref<SceneObject> pointerPress;     // the object that took the press (or the click)
    Ref<SceneObject> rawPointerPress;  // the object hit by the press
    Ref<SceneObject> lastPress;
    Ref<SceneObject> pointerDrag;  // the object that takes drags
    std::vector<Ref<SceneObject>> hovered;

    Camera* enterEventCamera() const;
    Camera* pressEventCamera() const;
    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

}  // namespace engine
