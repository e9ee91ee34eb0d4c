/*
 * Looks up sibling components lazily through two Cached overloads, each of which tries the
 * remembered reference first and refills it on a miss. The template serves kinds with a C++ class
 * and takes the type from the slot; the other finds the type by name in the registry at run time.
 */
#include "foundation/CacheBehaviour.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Light.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"

namespace jex {

JEX_DEFINE_COMPONENT(CacheBehaviour, engine::Component, "CacheBehaviour", nullptr)

template <class T>
T* CacheBehaviour::Cached(engine::Ref<T>& slot) {
    if (T* kept = slot.get()) return kept;
    slot = sceneObject()->GetComponent<T>();
    return slot.get();
}

engine::Component* CacheBehaviour::Cached(engine::Ref<engine::Component>& slot, const char* typeName) {
    if (engine::Component* kept = slot.get()) return kept;
    const engine::ComponentType* type = engine::ComponentRegistry::Find(typeName);
    // An unregistered name empties the slot without asking the object. If audio() is called before
    // "Engine.AudioSource" is registered, it returns null, and the next call repeats the registry
    // lookup.
    slot = type ? sceneObject()->GetComponent(type) : nullptr;
    return slot.get();
}

// The type name is what selects the right overload: with the slot alone, the template would be
// chosen with T = engine::Component and ask for that base type instead.
engine::Component* CacheBehaviour::animation() {
    return Cached(_animation, "Engine.Animation");
}
engine::Component* CacheBehaviour::audio() {
    return Cached(_audio, "Engine.AudioSource");
}
engine::Camera* CacheBehaviour::camera() {
    return Cached(_camera);
}
engine::Collider* CacheBehaviour::collider() {
    return Cached(_collider);
}
engine::Collider2D* CacheBehaviour::collider2D() {
    return Cached(_collider2D);
}
engine::Component* CacheBehaviour::constantForce() {
    return Cached(_constantForce, "Engine.ConstantForce");
}
engine::Component* CacheBehaviour::guiText() {
    return Cached(_guiText, "Engine.GUIText");
}
engine::Component* CacheBehaviour::guiTexture() {
    return Cached(_guiTexture, "Engine.GUITexture");
}
engine::Component* CacheBehaviour::hingeJoint() {
    return Cached(_hingeJoint, "Engine.HingeJoint");
}
engine::Light* CacheBehaviour::light() {
    return Cached(_light);
}
engine::Component* CacheBehaviour::networkView() {
    return Cached(_networkView, "Engine.NetworkView");
}
engine::ParticleSystem* CacheBehaviour::particleSystem() {
    return Cached(_particleSystem);
}
engine::Renderer* CacheBehaviour::renderer() {
    return Cached(_renderer);
}
engine::Component* CacheBehaviour::rigidbody() {
    return Cached(_rigidbody, "Engine.Rigidbody");
}
engine::Component* CacheBehaviour::rigidbody2D() {
    return Cached(_rigidbody2D, "Engine.Rigidbody2D");
}

}  // namespace jex
