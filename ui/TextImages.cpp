/*
 * Maintains the child images that a text draws its inline pictures with, and loads their sprites.
 * FitImagePool reuses what exists before it calls NewChildImage, so repeated rebuilds do not pile
 * up objects.
 */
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

void FitImagePool(std::vector<engine::Ref<engine::Image>>& pool, engine::Component& owner, std::size_t needed,
                  bool includeInactive) {
    // Comes first because a pool of nothing but dead references would not count as empty, and the
    // existing children would not be looked up.
    std::erase_if(pool, [](const engine::Ref<engine::Image>& i) { return !i; });
    if (pool.empty())
        for (engine::Image* i : owner.sceneObject()->GetComponentsInChildren<engine::Image>(includeInactive))
            pool.emplace_back(i);
    while (pool.size() < needed) pool.emplace_back(NewChildImage(owner));
    // With needed 2 and a pool of 5, entries 2 to 4 are blanked but kept for a longer text;
    // entries 0 and 1 are not touched here.
    for (std::size_t i = needed; i < pool.size(); ++i) {
        pool[i]->setSprite(nullptr);
        pool[i]->setEnabled(false);
    }
}

engine::Sprite* AtlasSprite(const std::string& name) {
    if (name.empty()) return nullptr;
    // The cast gives null when the asset is not a sprite.
    return dynamic_cast<engine::Sprite*>(
        AssetBundleManager::LoadAsset("atlasitem.u3d", name, engine::AssetType::Of<engine::Sprite>(), false));
}

}  // namespace jex
