/*
 * Exposes the component's getters to Lua as properties of the same names, with engine::Component
 * as the base class. Reading a property runs the C++ getter, and so the cached lookup behind it.
 */
#include "foundation/CacheBehaviour.h"
#include "foundation/FoundationBindings.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Light.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Renderer.h"
#include "platform/lua/Binding.h"

namespace jex {

void RegisterCacheBehaviour(lua_State* L) {
    using C = CacheBehaviour;
    // A script that keeps a component in a local bypasses the getter's check; reading the property
    // again picks up a replacement once the remembered one is gone.
    jexlua::Class<C, engine::Component>(L, "CacheBehaviour")
        .Property<&C::animation>("animation")
        .Property<&C::audio>("audio")
        .Property<&C::camera>("camera")
        .Property<&C::collider>("collider")
        .Property<&C::collider2D>("collider2D")
        .Property<&C::constantForce>("constantForce")
        .Property<&C::guiText>("guiText")
        .Property<&C::guiTexture>("guiTexture")
        .Property<&C::hingeJoint>("hingeJoint")
        .Property<&C::light>("light")
        .Property<&C::networkView>("networkView")
        .Property<&C::particleSystem>("particleSystem")
        .Property<&C::renderer>("renderer")
        .Property<&C::rigidbody>("rigidbody")
        .Property<&C::rigidbody2D>("rigidbody2D");
}

}  // namespace jex
