#include "platform/engine/GraphicRaycaster.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/SceneObject.h"

namespace engine {

JEX_DEFINE_COMPONENT(GraphicRaycaster, Component, "Engine.GraphicRaycaster", nullptr)

bool GraphicRaycaster::HitsAt(const Transform* t) {
    for (; t; t = t->parent()) {
        const SceneObject* o = t->sceneObject();
        auto* raycaster = o->GetComponent<GraphicRaycaster>();
        if (!raycaster) continue;
        bool onLiveCanvas = false;
        for (Canvas* c : o->GetComponents<Canvas>()) onLiveCanvas = onLiveCanvas || c->isLive();
        if (onLiveCanvas) return raycaster->enabled();
    }
    return true;
}

}  // namespace engine
