#pragma once
// Colliders and contacts. There is no physics simulation here: triggers and collisions are raised
// by the test hooks below, which deliver them as the engine would, to every live component of the
// object hit.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class SceneObject;

class Collider : public Component {
    JEX_COMPONENT(Collider)
  public:
    bool isTrigger = false;
};

class Collider2D : public Component {
    JEX_COMPONENT(Collider2D)
  public:
    bool isTrigger = false;
};

// A box in the object's local space: its centre and its size.
class BoxCollider : public Collider {
    JEX_COMPONENT(BoxCollider)
  public:
    Vector3 center{};
    Vector3 size = Vector3::one();
};

// A closed polygon in the object's local space (x, y), its points in order.
class PolygonCollider2D : public Collider2D {
    JEX_COMPONENT(PolygonCollider2D)
  public:
    std::vector<Vector2> points;
};

// One contact: the other collider and how they met.
class Collision : public Object {
  public:
    Ref<Collider> collider;
    Vector3 relativeVelocity{};
};

class Collision2D : public Object {
  public:
    Ref<Collider2D> collider;
    Vector2 relativeVelocity{};
};

// An image a camera renders into; post-processing reads one and writes another.
class RenderTexture : public Object {
  public:
    RenderTexture(int w, int h) : width(w), height(h) {}
    int width, height;
};

namespace physics_test {
void TriggerEnter(SceneObject* target, Collider* other);
void TriggerEnter2D(SceneObject* target, Collider2D* other);
void TriggerExit(SceneObject* target, Collider* other);
void TriggerExit2D(SceneObject* target, Collider2D* other);
void CollisionEnter(SceneObject* target, Collision* c);
void CollisionEnter2D(SceneObject* target, Collision2D* c);
void CollisionStay(SceneObject* target, Collision* c);
void CollisionExit(SceneObject* target, Collision* c);
void CollisionExit2D(SceneObject* target, Collision2D* c);
// A camera's post-processing pass over its image.
void RenderImage(SceneObject* cameraObject, RenderTexture* source, RenderTexture* destination);
}  // namespace physics_test

}  // namespace engine
