/*
 * Collects the StaticType functions of the engine's own components and runs lists of such
 * functions to get the types defined. Building the list defines nothing, since it holds function
 * pointers; the types are defined when RegisterComponentTypes calls them. The two functions share
 * only the ComponentTypeList type, so the same loop serves a list from any other part of the
 * system.
 */
#include "platform/engine/ComponentTypes.h"

#include "platform/engine/Animator.h"
#include "platform/engine/AudioListener.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Button.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/ContentSizeFitter.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/GraphicRaycaster.h"
#include "platform/engine/Image.h"
#include "platform/engine/Light.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Physics.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/ScrollRect.h"
#include "platform/engine/SkeletonAnimation.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Text.h"
#include "platform/engine/TextMesh.h"
#include "platform/engine/Transform.h"

namespace engine {

ComponentTypeList EngineComponentTypes() {
    // A new engine component needs an entry here; without one, the registering call passes it by.
    return {&Component::StaticType, &Transform::StaticType, &RectTransform::StaticType, &Camera::StaticType,
            &Collider::StaticType, &Collider2D::StaticType, &Light::StaticType, &BoxCollider::StaticType,
            &PolygonCollider2D::StaticType, &TextMesh::StaticType,
            // Renderers and the effect runtimes.
            &Renderer::StaticType, &MeshRenderer::StaticType, &SpriteRenderer::StaticType,
            &ParticleSystem::StaticType, &Animator::StaticType, &SkeletonAnimation::StaticType,
            // Sound.
            &AudioSource::StaticType, &AudioListener::StaticType,
            // The UI toolkit.
            &Canvas::StaticType, &CanvasGroup::StaticType, &Graphic::StaticType, &Image::StaticType,
            &Text::StaticType, &Button::StaticType, &EventSystem::StaticType, &ScrollRect::StaticType,
            &GraphicRaycaster::StaticType, &ContentSizeFitter::StaticType};
}

void RegisterComponentTypes(const ComponentTypeList& list) {
    // Called for its effect, so the returned type is dropped. Entries are not checked and must not
    // be null; an empty list does nothing.
    for (auto type : list) (void)type();
}

}  // namespace engine
