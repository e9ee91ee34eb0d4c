#pragma once
// The UI event system: in every frame's touch step it hit-tests the drawn graphics under each
// touch, front to back, and sends the pointer events to the objects hit (HandleDown, HandleUp,
// HandleClick, HandleEnter, HandleExit, HandleInitializePotentialDrag, HandleBeginDrag, HandleDrag,
// HandleEndDrag, HandleDrop; EventHandlers.h), and the submit action to the selected object
// (HandleSubmit). One event system works at a time: the first that became live and still is.
//
// A press goes to the nearest object at or above the one hit that takes presses (or else clicks);
// the release goes to that object, and a click follows when the release is over the same click
// taker and no drag took the pointer over. A drag begins when the pointer has moved
// pixelDragThreshold pixels from where it was pressed on an object that takes drags (which hears
// HandleInitializePotentialDrag at the press, so a moving scroll view stops); it ends, with
// a drop on what is under the pointer, at the release. Enter and exit go to every object of the
// parent chain that the pointer enters or leaves.
#include <map>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EventData.h"

namespace engine {

class SceneObject;

class EventSystem : public Component {
    JEX_COMPONENT(EventSystem)
  public:
    static EventSystem* current();

    int pixelDragThreshold = 10;
    // Seconds within which a second press on the same object counts as a double click.
    static constexpr double kDoubleClickTime = 0.3;

    SceneObject* currentSelectedGameObject() const;
    // Selects obj (null: nothing) and sends it HandleSelect.
    void SetSelectedGameObject(SceneObject* obj);

    // Every drawn graphic under the data's position that takes hits, front-most first.
    std::vector<RaycastResult> RaycastAll(const PointerEventData& data) const;
    // Whether the pointer of that id is over a graphic that takes hits.
    bool IsPointerOverGameObject(int pointerId) const;
    // The data of a pointer that is down now, or null.
    PointerEventData* PointerData(int pointerId) const;

    // One frame's input (the touch step runs it).
    void Process();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void ProcessPress(PointerEventData& data, SceneObject* target);
    void ProcessRelease(PointerEventData& data, SceneObject* target);
    void ProcessMove(PointerEventData& data, SceneObject* target);
    void ProcessDrag(PointerEventData& data);
    static void EnterAndExit(PointerEventData& data, SceneObject* target);

    std::map<int, std::shared_ptr<PointerEventData>> pointers_;
    Ref<SceneObject> selected_;
    int hook_ = 0;
};

}  // namespace engine
