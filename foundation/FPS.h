#pragma once
// The frame-rate label: the mean frame rate over half a second, in the lower-left corner.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Overlay.h"

namespace jex {

class FPS : public engine::Component {
    JEX_COMPONENT(FPS)
  public:
    // The component on the persistent root, added when missing: getting it shows the label. Null once
    // the root has been destroyed.
    static FPS* Instance();
    void Init() {}
    // The label text, "" until the first half second has passed.
    static const std::string& gameFPS() { return sFPS; }

    static constexpr float mUpdateInterval = 0.5f;

    const engine::Rect& mPosition() const { return position_; }
    const engine::LabelStyle& style() const { return style_; }

  protected:
    void OnStart() override;
    void OnFrame() override;
    void OnOverlay() override;

  private:
    double mTimeLeft = 0;
    double mAccum = 0;
    int mFrames = 0;
    engine::Rect position_;
    engine::LabelStyle style_;
    static inline std::string sFPS;
    friend struct FPSReset;
};

}  // namespace jex
