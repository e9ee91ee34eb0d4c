#pragma once
// A component that finds the engine components of its own object once and hands out the
// remembered ones after that: each getter gives its remembered component while that one lives, and
// otherwise asks the object again and remembers the answer. An answer of none is not kept: the
// next call asks again, so a component added later is found.
//
// Kinds this engine has no class for (the legacy GUI, network view, joints and bodies, the
// animation and audio components until they are built) are looked for by their engine type name,
// so they are found once a type of that name is registered and are none until then.
#include "platform/engine/Component.h"

namespace engine {
class Camera;
class Collider;
class Collider2D;
class Light;
class ParticleSystem;
class Renderer;
}  // namespace engine

namespace jex {

class CacheBehaviour : public engine::Component {
    JEX_COMPONENT(CacheBehaviour)
  public:
    engine::Component* animation();
    engine::Component* audio();
    engine::Camera* camera();
    engine::Collider* collider();
    engine::Collider2D* collider2D();
    engine::Component* constantForce();
    engine::Component* guiText();
    engine::Component* guiTexture();
    engine::Component* hingeJoint();
    engine::Light* light();
    engine::Component* networkView();
    engine::ParticleSystem* particleSystem();
    engine::Renderer* renderer();
    engine::Component* rigidbody();
    engine::Component* rigidbody2D();

  private:
    template <class T>
    T* Cached(engine::Ref<T>& slot);
    engine::Component* Cached(engine::Ref<engine::Component>& slot, const char* typeName);

    engine::Ref<engine::Component> _animation;
    engine::Ref<engine::Component> _audio;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Collider> _collider;
    engine::Ref<engine::Collider2D> _collider2D;
    engine::Ref<engine::Component> _constantForce;
    engine::Ref<engine::Component> _guiText;
    engine::Ref<engine::Component> _guiTexture;
    engine::Ref<engine::Component> _hingeJoint;
    engine::Ref<engine::Light> _light;
    engine::Ref<engine::Component> _networkView;
    engine::Ref<engine::ParticleSystem> _particleSystem;
    engine::Ref<engine::Renderer> _renderer;
    engine::Ref<engine::Component> _rigidbody;
    engine::Ref<engine::Component> _rigidbody2D;
};

}  // namespace jex
