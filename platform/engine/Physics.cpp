/*
 * Registers the collider components with their template fields and passes contacts and camera
 * image passes to an object's components. Each physics_test hook wraps one component handler in a
 * lambda for Deliver, which picks the receivers, runs them and logs failures. isTrigger is not
 * consulted: the hook called decides which handler runs.
 */
#include "platform/engine/Physics.h"

#include "platform/engine/EngineInternal.h"

namespace engine {

JEX_DEFINE_COMPONENT(Collider, Component, "Engine.Collider",
                     [](ComponentType& t) { t.Field("isTrigger", &Collider::isTrigger); })
JEX_DEFINE_COMPONENT(Collider2D, Component, "Engine.Collider2D",
                     [](ComponentType& t) { t.Field("isTrigger", &Collider2D::isTrigger); })
JEX_DEFINE_COMPONENT(BoxCollider, Collider, "Engine.BoxCollider", [](ComponentType& t) {
    t.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
})
JEX_DEFINE_COMPONENT(PolygonCollider2D, Collider2D, "Engine.PolygonCollider2D",
                     [](ComponentType& t) { t.Field("points", &PolygonCollider2D::points); })

namespace {
// Every component of target that is live now gets the event, in list order.
template <class F>
void Deliver(SceneObject* target, const char* what, F&& call) {
    if (!target || !target->alive()) return;
    DispatchScope scope;
    // The receivers are fixed before the first call, since a handler that adds or removes
    // components would disturb a walk over the target's own list. A component added meanwhile
    // misses this event.
    std::vector<Component*> live;
    for (auto& c : target->components())
        if (c->isLive()) live.push_back(c.get());
    for (auto* c : live) {
        // Checked again because an earlier handler may have changed this component: if the first
        // of two ends the second, the second gets no call.
        if (!c->alive() || !c->isLive()) continue;
        Guarded([&] { call(*c); }, [&](const char* why) { LogHandlerFailure(c, what, why); });
    }
}
}  // namespace

namespace physics_test {
// The lambda dereferences o for each receiver, so it must not be null once the target has a live
// component. The other hooks need the same of their arguments.
void TriggerEnter(SceneObject* t, Collider* o) {
    Deliver(t, "trigger enter", [&](Component& c) { c.OnTriggerEnter(*o); });
}
void TriggerEnter2D(SceneObject* t, Collider2D* o) {
    Deliver(t, "trigger enter", [&](Component& c) { c.OnTriggerEnter2D(*o); });
}
void TriggerExit(SceneObject* t, Collider* o) {
    Deliver(t, "trigger exit", [&](Component& c) { c.OnTriggerExit(*o); });
}
void TriggerExit2D(SceneObject* t, Collider2D* o) {
    Deliver(t, "trigger exit", [&](Component& c) { c.OnTriggerExit2D(*o); });
}
void CollisionEnter(SceneObject* t, Collision* k) {
    Deliver(t, "collision enter", [&](Component& c) { c.OnCollisionEnter(*k); });
}
void CollisionEnter2D(SceneObject* t, Collision2D* k) {
    Deliver(t, "collision enter", [&](Component& c) { c.OnCollisionEnter2D(*k); });
}
void CollisionStay(SceneObject* t, Collision* k) {
    Deliver(t, "collision stay", [&](Component& c) { c.OnCollisionStay(*k); });
}
void CollisionExit(SceneObject* t, Collision* k) {
    Deliver(t, "collision exit", [&](Component& c) { c.OnCollisionExit(*k); });
}
void CollisionExit2D(SceneObject* t, Collision2D* k) {
    Deliver(t, "collision exit", [&](Component& c) { c.OnCollisionExit2D(*k); });
}
void RenderImage(SceneObject* cam, RenderTexture* s, RenderTexture* d) {
    Deliver(cam, "image post-process", [&](Component& c) { c.OnRenderImage(*s, *d); });
}
}  // namespace physics_test

}  // namespace engine
