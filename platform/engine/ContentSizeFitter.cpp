/*
 * Keeps the enabled fitters in one shared list, which Live hands out, and sizes a fitter's
 * rectangle by the largest preferred size among its object's live texts.
 */
#include "platform/engine/ContentSizeFitter.h"

#include <algorithm>

#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Text.h"

namespace engine {

namespace {
void ContentSizeFitterFields(ComponentType& t) {
    t.Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit);
}

std::vector<ContentSizeFitter*>& Fitters() {
    static std::vector<ContentSizeFitter*> f;
    return f;
}
const bool g_reset = RegisterStaticReset([] { Fitters().clear(); });
}  // namespace

JEX_DEFINE_COMPONENT(ContentSizeFitter, Component, "Engine.ContentSizeFitter", &ContentSizeFitterFields)

const std::vector<ContentSizeFitter*>& ContentSizeFitter::Live() {
    // This is the list itself, not a copy, so enabling or disabling a fitter while iterating over
    // it can invalidate iterators.
    return Fitters();
}

void ContentSizeFitter::OnEnable() {
    Fitters().push_back(this);
}

void ContentSizeFitter::OnDisable() {
    std::erase(Fitters(), this);
}

void ContentSizeFitter::Fit() {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    auto texts = sceneObject()->GetComponents<Text>();
    auto fit = [&](int axis, FitMode mode) {
        if (mode == FitMode::Unconstrained) return;
        // Stays 0 for MinSize, and for PreferredSize when no text is live. Preferred widths of 80
        // and 120 give 120: the largest, not the sum.
        float size = 0;
        if (mode == FitMode::PreferredSize)
            for (Text* t : texts)
                if (t->isLive())
                    size = std::max(size, axis == 0 ? t->preferredWidth() : t->preferredHeight());
        rt->SetSizeWithCurrentAnchors(axis, size);
    };
    fit(0, horizontalFit);
    fit(1, verticalFit);
}

}  // namespace engine
