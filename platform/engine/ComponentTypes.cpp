#include "platform/engine/ComponentTypes.h"

#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Physics.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SkeletonAnimation.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"

namespace engine {

ComponentTypeList EngineComponentTypes() {
    return {&Component::StaticType, &Transform::StaticType, &RectTransform::StaticType, &Camera::StaticType,
            &Collider::StaticType, &Collider2D::StaticType,
            // Renderers and the effect runtimes.
            &Renderer::StaticType, &MeshRenderer::StaticType, &SpriteRenderer::StaticType,
            &ParticleSystem::StaticType, &Animator::StaticType, &SkeletonAnimation::StaticType};
}

void RegisterComponentTypes(const ComponentTypeList& list) {
    for (auto type : list) (void)type();
}

}  // namespace engine
