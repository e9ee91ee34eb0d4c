#include "ui/TextImages.h"

#include "platform/engine/Asset.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "startup/AssetBundleManager.h"

namespace jex {

engine::Image* NewChildImage(engine::Component& owner) {
    engine::SceneObject* o =
        engine::SceneObject::Create("Image", owner.transform(), engine::RectTransform::StaticType());
    o->layer = owner.sceneObject()->layer;
    engine::Transform* t = o->transform();
    t->localPosition = {};
    t->localRotation = engine::Quaternion::identity();
    t->localScale = engine::Vector3::one();
    auto* image = o->AddComponent<engine::Image>();
    image->raycastTarget = false;
    return image;
}

engine::Sprite* AtlasSprite(const std::string& name) {
    if (name.empty()) return nullptr;
    return dynamic_cast<engine::Sprite*>(
        AssetBundleManager::LoadAsset("atlasitem.u3d", name, engine::AssetType::Of<engine::Sprite>(), false));
}

}  // namespace jex
