#pragma once
// A component: behaviour attached to a scene object. The object owns it; others hold Ref<Component>.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <variant>

#include "platform/engine/ComponentType.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class Collider;
class Collider2D;
class Collision;
class Collision2D;
class RenderTexture;

class Component : public Object {
  public:
    static const ComponentType* StaticType();
    virtual const ComponentType* type() const { return StaticType(); }

    SceneObject* sceneObject() const { return object_; }
    Transform* transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    // Enabled, on an object active in the hierarchy, and created.
    bool isLive() const { return live_; }
    bool started() const { return started_; }

    // Starts a routine owned by this component: its first step runs at once. Refused (null handle,
    // logged) when the object is not active in the hierarchy.
    RoutineHandle StartRoutine(Routine r, std::string label = {});
    void StopRoutine(const RoutineHandle& h);
    void StopAllRoutines();

    // Platform messages this component receives, by method name.
    using MessageHandler = std::variant<std::function<void(const std::string&)>, std::function<void()>>;
    void DeclareMessage(const std::string& method, MessageHandler handler) {
        messages_[method] = std::move(handler);
    }
    const MessageHandler* FindMessage(const std::string& method) const {
        auto it = messages_.find(method);
        return it == messages_.end() ? nullptr : &it->second;
    }

    // The handlers that the engine runs from lists of the components that have them, as bits.
    enum Handler : std::uint8_t {
        kPhysicsStep = 1 << 0,
        kFrame = 1 << 1,
        kLateFrame = 1 << 2,
        kOverlay = 1 << 3,
        kPause = 1 << 4,
        kQuit = 1 << 5,
    };
    // The handlers of that list that this class overrides. JEX_COMPONENT writes it, so every
    // component class names itself with JEX_COMPONENT (AddComponent<T> checks that T does).
    virtual std::uint8_t overriddenHandlers() const { return 0; }

  protected:
    // Life-cycle handlers, run by the engine on the main loop.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnLateFrame() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnQuit() {}
    virtual void OnOverlay() {}

    // Overridden handlers that have nothing to do for now: the engine leaves this component out of
    // their passes until a later call gives them back. With frameOnLayerChange, a quiet frame handler
    // has work only when the object's layer has changed: it still runs in a frame pass that finds the
    // layer other than it was when the handler last ran, and at its first turn after every call
    // that changes what is quiet (it may run in other passes too).
    void SetQuietHandlers(std::uint8_t quiet, bool frameOnLayerChange = false);
    std::uint8_t quietHandlers() const { return quiet_; }
    bool frameOnLayerChange() const { return frameOnLayerChange_; }

  public:
    // Contacts (raised by the physics_test hooks) and a camera's image post-processing.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter(Collision& /*c*/) {}
    virtual void OnCollisionEnter2D(Collision2D& /*c*/) {}
    virtual void OnCollisionStay(Collision& /*c*/) {}
    virtual void OnCollisionExit(Collision& /*c*/) {}
    virtual void OnCollisionExit2D(Collision2D& /*c*/) {}
    virtual void OnRenderImage(RenderTexture& /*source*/, RenderTexture& /*destination*/) {}

  private:
    friend class SceneObject;
    friend class Engine;
    friend struct EngineAccess;

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;
    bool started_ = false;
    bool destroying_ = false;
    std::uint8_t overridden_ = 0;  // overriddenHandlers(), read when the component is created
    std::uint8_t quiet_ = 0;
    bool frameOnLayerChange_ = false;
    std::uint8_t listed_ = 0;  // bit n: in the engine's list for pass n (EngineInternal.h)
    std::uint64_t seq_ = 0;    // creation order among the components of its object
    std::map<std::string, MessageHandler> messages_;
};

// The Component::Handler bits of a class's handlers, given as the types of their member pointers
// (decltype(&T::OnFrame) and so on): a type that names another class than Component is an override.
template <class PhysicsStep, class Frame, class LateFrame, class Overlay, class Pause, class Quit>
constexpr std::uint8_t OverriddenHandlers() {
    using Plain = void (Component::*)();
    auto bit = [](bool overridden, std::uint8_t b) { return overridden ? b : std::uint8_t{0}; };
    return bit(!std::is_same_v<PhysicsStep, Plain>, Component::kPhysicsStep) |
           bit(!std::is_same_v<Frame, Plain>, Component::kFrame) |
           bit(!std::is_same_v<LateFrame, Plain>, Component::kLateFrame) |
           bit(!std::is_same_v<Overlay, Plain>, Component::kOverlay) |
           bit(!std::is_same_v<Pause, void (Component::*)(bool)>, Component::kPause) |
           bit(!std::is_same_v<Quit, Plain>, Component::kQuit);
}

}  // namespace engine
