#include "ui/UIButton.h"

#include <memory>

#include "platform/engine/Asset.h"
#include "platform/engine/Material.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Shader.h"
#include "startup/AssetBundleManager.h"

namespace jex {

JEX_DEFINE_COMPONENT(UIButton, engine::Component, "UIButton", nullptr)

void UIButton::OnCreate() {
    mImage = sceneObject()->GetComponent<engine::Image>();
}

void UIButton::SetGray(bool gray) {
    mGray = gray;
    SetShader(gray ? UIEffectType::Gray : UIEffectType::None);
}

void UIButton::SetUIEffect(UIEffectType type) {
    SetShader(type);
}

void UIButton::SetShader(UIEffectType type) {
    engine::Image* image = mImage.get();
    engine::Material* material = image ? image->material() : nullptr;
    if (!material) return;
    if (type != UIEffectType::Gray && mGray) return;
    engine::Shader* shader = material->shader();
    if (shader && shader->name() == engine::Graphic::kDefaultShaderName) {
        // Each load takes a reference on the shader bundle that is never given back: the bundle
        // stays open while any button may still use its shader. Without the asset the image gets
        // a material without shader, which draws nothing but is no longer the default, so the
        // load is not tried again.
        auto* loaded = dynamic_cast<engine::Shader*>(AssetBundleManager::LoadAsset(
            kShaderBundle, kShaderAsset, engine::AssetType::Of<engine::Shader>()));
        auto made = std::make_shared<engine::Material>(loaded);
        made->setName(kShaderAsset);
        material = made.get();
        image->setMaterial(std::move(made));
    }
    material->SetInt(kTypeProperty, static_cast<int>(type));
}

}  // namespace jex
