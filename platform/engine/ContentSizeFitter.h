#pragma once
// Sizes its own rectangle along the axes it fits to what its object's texts need: the preferred
// width is the widest line without wrapping, the preferred height the height at the present width
// (so the width is fitted first). Texts have no minimum size, so MinSize fits to 0. It fits in
// every frame's layout step, before meshes are rebuilt, and at once under
// LayoutRebuilder::ForceRebuildLayoutImmediate.
//
//   auto* fit = row->AddComponent<ContentSizeFitter>();
//   fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;  // the row grows with its text
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

class ContentSizeFitter : public Component {
    JEX_COMPONENT(ContentSizeFitter)
  public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // Sets the rectangle's size on the fitted axes now.
    void Fit();
    // The live fitters, in the order they became live.
    static const std::vector<ContentSizeFitter*>& Live();

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
