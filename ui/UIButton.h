#pragma once
// A button's look switched by a shader property: the first change gives the image a material of
// the bundled "UIButton" shader, and each look is the number of UIEffectType in its "_type". A
// grey button stays grey, whatever other look is asked for, until SetGray(false).
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Image.h"

namespace jex {

enum class UIEffectType : std::int32_t { None = 0, Light = 1, Dark = 2, Gray = 3 };

class UIButton : public engine::Component {
    JEX_COMPONENT(UIButton)
  public:
    static constexpr const char* kShaderBundle = "shader.u3d";
    static constexpr const char* kShaderAsset = "UIButton";
    static constexpr const char* kTypeProperty = "_type";

    // The image on the same object, taken at creation.
    engine::Ref<engine::Image> mImage;
    bool mGray = false;

    void SetGray(bool gray);
    void SetUIEffect(UIEffectType type);
    void SetShader(UIEffectType type);

  protected:
    void OnCreate() override;
};

}  // namespace jex
