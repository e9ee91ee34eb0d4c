#pragma once
// A group setting for a UI object and everything below it: its alpha multiplies the alpha of every
// graphic below, blocksRaycasts false keeps pointer hits off them, interactable false makes the
// controls below refuse input. Only groups that are live count; a group that ignores its parents'
// groups ends the walk up.
#include "platform/engine/Component.h"

namespace engine {

class Transform;

class CanvasGroup : public Component {
    JEX_COMPONENT(CanvasGroup)
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The product of the alphas of the groups on t and above it.
    static float AlphaAt(const Transform* t);
    static bool BlocksRaycastsAt(const Transform* t);
    static bool InteractableAt(const Transform* t);
};

}  // namespace engine
