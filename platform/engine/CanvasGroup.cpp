/*
 * Answers what the canvas groups on a transform and above it add up to, through one shared upward
 * walk that each query steers by the value its callback returns.
 */
#include "platform/engine/CanvasGroup.h"

#include "platform/engine/SceneObject.h"

namespace engine {

namespace {
void CanvasGroupFields(ComponentType& t) {
    t.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

// f(group) for each live group from t up, until one ignores its parents' groups or f says stop.
template <class F>
void ForGroups(const Transform* t, F f) {
    for (; t; t = t->parent()) {
        bool last = false;
        for (CanvasGroup* g : t->sceneObject()->GetComponents<CanvasGroup>()) {
            if (!g->isLive()) continue;
            if (!f(*g)) return;
            // Only noted here, so that the object's remaining groups still count before the walk
            // ends.
            last = last || g->ignoreParentGroups;
        }
        if (last) return;
    }
}
}  // namespace

JEX_DEFINE_COMPONENT(CanvasGroup, Component, "Engine.CanvasGroup", &CanvasGroupFields)

float CanvasGroup::AlphaAt(const Transform* t) {
    float a = 1;
    ForGroups(t, [&](const CanvasGroup& g) {
        // Nested groups of 0.5 and 0.5 give 0.25.
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::BlocksRaycastsAt(const Transform* t) {
    bool blocks = true;
    // The assignment is also the callback's result, so the first group that says false ends the
    // walk and its value stands.
    ForGroups(t, [&](const CanvasGroup& g) { return blocks = g.blocksRaycasts; });
    return blocks;
}

bool CanvasGroup::InteractableAt(const Transform* t) {
    bool on = true;
    ForGroups(t, [&](const CanvasGroup& g) { return on = g.interactable; });
    return on;
}

}  // namespace engine
