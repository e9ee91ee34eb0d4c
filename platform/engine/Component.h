#pragma once
// A component: behaviour attached to a scene object. The object owns it; others hold Ref<Component>.
#include <functional>
#include <map>
#include <string>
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
    std::map<std::string, MessageHandler> messages_;
};

}  // namespace engine
