#include "ui/JexTouchInput.h"

#include <algorithm>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "ui/JexTouchInputManager.h"

namespace jex {

using engine::Input;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;

JEX_DEFINE_COMPONENT(JexTouchInput, engine::Component, "JexTouchInput", [](engine::ComponentType& t) {
    t.Field("mouseWheelSpeed", &JexTouchInput::mouseWheelSpeed);
})

JexTouchInput* JexTouchInput::Get(engine::SceneObject* obj) {
    if (!obj || !obj->alive()) return nullptr;
    JexTouchInput* input = obj->GetComponent<JexTouchInput>();
    return input ? input : obj->AddComponent<JexTouchInput>();
}

void JexTouchInput::OnCreate() {
    downPos = {};
    moveDelta = {};
    const std::string platform = engine::Application::platform();
    mobilePlatform = platform == "Android" || platform == "IPhonePlayer";
    InitInputEvent();
    JexTouchInputManager::RegisterTouchInput(this);
}

void JexTouchInput::OnDestroy() {
    JexTouchInputManager::UnregisterTouchInput(this);
}

// A pause or a resume ends the gesture: the phone does not report what the fingers did meanwhile.
void JexTouchInput::OnPause(bool) {
    ResetAllTouchInfo(true);
}

void JexTouchInput::ResetAllTouchInfo(bool notify) {
    bool held = mainFingerId != -1 || leftDown;
    mainFingerId = subFingerId = -1;
    leftDown = false;
    if (notify && held && touchInputUpEventHandler) touchInputUpEventHandler(Vector2{0, 0});
}

bool JexTouchInput::CheckPosition(Vector2 pos) const {
    const engine::SceneObject* o = sceneObject();
    if (!alive() || !o || !o->alive() || !o->activeSelf()) return false;
    return ScreenAreaContains(retrictArea, pos, static_cast<float>(engine::Screen::width()),
                              static_cast<float>(engine::Screen::height()));
}

bool JexTouchInput::CheckGUI(Vector2 pos) {
    return checkGUIHandler ? checkGUIHandler(pos) : false;
}

void JexTouchInput::OnFrame() {
    if (Input::touchCount() > 0) {
        HandleTouches();
        return;
    }
    mainFingerId = subFingerId = -1;
    leftDown = false;
    // The back key is read only while no finger touches the screen; held, it repeats.
    if (engine::Application::platform() != "Android" || !Input::GetKey(engine::KeyCode::Escape)) return;
    double now = engine::Time::time();
    if (now - lastTime <= kBackRepeat) return;
    lastTime = now;
    if (backButtonEventHandler) backButtonEventHandler();
}

void JexTouchInput::HandleTouches() {
    // A copy: the scripts' handlers run in between.
    const std::vector<Touch> touches = Input::touches();
    for (const Touch& t : touches) {
        if (t.fingerId < 0 || t.fingerId > kMaxFingerId) continue;
        switch (t.phase) {
            case TouchPhase::Began:
                if (CheckGUI(t.position) || !CheckPosition(t.position)) break;
                downPos[static_cast<std::size_t>(t.fingerId)] = t.position;
                if (mainFingerId == -1) {
                    mainFingerId = t.fingerId;
                    if (touchInputDownEventHandler) touchInputDownEventHandler(t.position);
                } else {
                    subFingerId = t.fingerId;
                }
                break;
            case TouchPhase::Moved:
                if (mainFingerId == -1) break;
                if (subFingerId != -1) {
                    Pinch();
                } else if (t.fingerId == mainFingerId) {
                    if (touchInputMoveEventHandler) touchInputMoveEventHandler(t.position);
                    if (touchInputMoveDeltaEventHandler) touchInputMoveDeltaEventHandler(t.deltaPosition);
                }
                break;
            case TouchPhase::Ended:
                Lift(t.fingerId, t.position, touchInputUpEventHandler);
                break;
            case TouchPhase::Canceled:
                Lift(t.fingerId, t.position, touchInputCancelEventHandler);
                break;
            case TouchPhase::Stationary:
                break;
        }
    }
}

// Raised for every moved touch of the frame while both fingers are held: a frame in which both
// moved raises the same change twice.
void JexTouchInput::Pinch() {
    const auto& touches = Input::touches();
    auto find = [&](int id) {
        auto it =
            std::find_if(touches.begin(), touches.end(), [id](const Touch& t) { return t.fingerId == id; });
        return it == touches.end() ? nullptr : &*it;
    };
    const Touch* main = find(mainFingerId);
    const Touch* sub = find(subFingerId);
    if (!main || !sub) return;
    float now = (main->position - sub->position).magnitude();
    float before =
        ((main->position - main->deltaPosition) - (sub->position - sub->deltaPosition)).magnitude();
    if (touchInputPinchEventHandler) touchInputPinchEventHandler(now - before);
}

void JexTouchInput::Lift(int fingerId, Vector2 position, const TouchInputEvent& event) {
    if (fingerId != mainFingerId) {
        subFingerId = -1;
        return;
    }
    mainFingerId = subFingerId = -1;
    if (event) event(position);
}

}  // namespace jex
