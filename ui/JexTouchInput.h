#pragma once
// Finger gestures for screens that follow the player's fingers rather than UI elements (the map):
// each frame the engine's touches become press, move, release, cancel and pinch events, and the
// phone's back key a back event, handed to functions the scripts set.
//
//   local input = JexTouchInput.Get(mapObject)
//   input:SetRetrictArea(ScreenArea.Left)
//   input.checkGUIHandler = function(pos) return ui:IsOver(pos) end   -- presses on buttons start nothing
//   input.touchInputMoveDeltaEventHandler = function(delta) camera:Pan(delta) end
//   input.touchInputPinchEventHandler = function(d) camera:Zoom(d) end
//
// The first finger that goes down outside the UI and inside the area owns the gesture (the main
// finger); a second one makes it a pinch (the sub finger). Fingers 0 to 2 count, others are passed
// by. Lifting the main finger ends the gesture even while the other stays down.
#include <array>
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "ui/ScreenArea.h"

namespace jex {

class JexTouchInput : public engine::Component {
    JEX_COMPONENT(JexTouchInput)
  public:
    using TouchInputEvent = std::function<void(engine::Vector2 position)>;
    using TouchInputPinchEvent = std::function<void(float change)>;
    using TouchCheckGUI = std::function<bool(engine::Vector2 position)>;
    // Seconds of game clock between two back events while the key is held.
    static constexpr double kBackRepeat = 0.2;
    // The highest finger id that takes part in gestures.
    static constexpr int kMaxFingerId = 2;

    TouchInputEvent touchInputDownEventHandler;
    TouchInputEvent touchInputMoveEventHandler;
    // The main finger's movement since the last frame.
    TouchInputEvent touchInputMoveDeltaEventHandler;
    TouchInputEvent touchInputUpEventHandler;
    TouchInputEvent touchInputCancelEventHandler;
    // The change of the two fingers' distance, positive when they spread.
    TouchInputPinchEvent touchInputPinchEventHandler;
    TouchCheckGUI checkGUIHandler;
    std::function<void()> backButtonEventHandler;

    int mainFingerId = -1;
    int subFingerId = -1;
    // Where each finger, by id, went down.
    std::array<engine::Vector2, 5> downPos{};
    // The mouse path's state: a mouse is no input of this player, so only a reset clears these.
    bool leftDown = false;
    engine::Vector2 moveDelta{};
    engine::Vector2 oldMovePos{};
    bool mobilePlatform = false;
    // Game clock of the last back event.
    double lastTime = 0;
    float mouseWheelSpeed = 10;
    ScreenArea retrictArea = ScreenArea::FullScreen;

    // The object's input, added when it has none.
    static JexTouchInput* Get(engine::SceneObject* obj);

    void SetRetrictArea(ScreenArea area) { retrictArea = area; }
    // Ends a gesture under way (with notify, a release at (0, 0) when one is held), then forgets
    // both fingers.
    void ResetAllTouchInfo(bool notify);
    // False when the object is destroyed or not active itself; else whether pos lies in the area.
    bool CheckPosition(engine::Vector2 pos) const;
    // Whether pos lies on the UI, as the script's test says (false without one).
    virtual bool CheckGUI(engine::Vector2 pos);

  protected:
    virtual void InitInputEvent() {}
    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;
    void OnPause(bool paused) override;

  private:
    void HandleTouches();
    void Pinch();
    void Lift(int fingerId, engine::Vector2 position, const TouchInputEvent& event);
};

}  // namespace jex
