#include "platform/engine/LayoutRebuilder.h"

#include "platform/engine/ContentSizeFitter.h"
#include "platform/engine/RectTransform.h"

namespace engine {

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    auto fitters = ContentSizeFitter::Live();
    for (ContentSizeFitter* f : fitters) {
        Ref<ContentSizeFitter> keep(f);
        if (keep && f->isLive() && f->transform()->IsChildOf(&root)) f->Fit();
    }
}

}  // namespace engine
