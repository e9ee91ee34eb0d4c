#include "ui/GuideHighlightMask.h"

#include "platform/engine/RectTransformUtility.h"
#include "platform/engine/SceneObject.h"
#include "ui/UIManager.h"

namespace jex {

namespace {
void Fields(engine::ComponentType& t) {
    t.Reference("targetRectTransform", &GuideHighlightMask::targetRectTransform)
        .Field("raycastTargetRect", &GuideHighlightMask::raycastTargetRect)
        .Reference("uiCamera", &GuideHighlightMask::uiCamera);
}
}  // namespace

JEX_DEFINE_COMPONENT(GuideHighlightMask, engine::Graphic, "GuideHighlightMask", &Fields)

engine::RectTransform* GuideHighlightMask::LiveTarget() const {
    engine::RectTransform* t = targetRectTransform.get();
    return t && t->sceneObject()->activeInHierarchy() ? t : nullptr;
}

void GuideHighlightMask::OnFrame() {
    if (!uiCamera)
        if (UIManager* ui = UIManager::Instance()) uiCamera = ui->uiCamera();
    engine::RectTransform* target = LiveTarget();
    if (!uiCamera || !target) {
        if (_isValid) {
            _isValid = false;
            SetAllDirty();
        }
        return;
    }
    if (!_isValid) {
        _isValid = true;
        SetAllDirty();
    }
    const engine::Vector3 position = target->position();
    const engine::Vector2 size = target->size();
    if (engine::Approximately(position, _targetPosition) && engine::Approximately(size, _targetSize)) return;
    _targetPosition = position;
    const engine::Vector2 screen = engine::RectTransformUtility::WorldToScreenPoint(uiCamera.get(), position);
    _targetCenter = engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rectTransform(), screen,
                                                                                     uiCamera.get())
                        .value_or(engine::Vector2{});
    // The target's own units: a scaled target still gets a hole of its unscaled size.
    _targetSize = size;
    SetAllDirty();
}

void GuideHighlightMask::OnPopulateMesh(engine::VertexHelper& vh) {
    vh.Clear();
    engine::RectTransform* rt = rectTransform();
    if (!_isValid || !rt) return;
    const engine::Vector2 pivot = rt->pivot, size = rt->size();
    const float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
    const float x1 = (1 - pivot.x) * size.x, y1 = (1 - pivot.y) * size.y;
    // The hole is not clipped to the mask: a target partly outside it keeps its whole hole.
    const float ix0 = _targetCenter.x - _targetSize.x / 2, iy0 = _targetCenter.y - _targetSize.y / 2;
    const float ix1 = _targetCenter.x + _targetSize.x / 2, iy1 = _targetCenter.y + _targetSize.y / 2;
    const engine::Color c = color();
    auto band = [&](float ax, float ay, float bx, float by, float cx, float cy, float dx, float dy) {
        vh.AddUIVertexQuad({engine::UIVertex{{ax, ay, 0}, c, {}}, engine::UIVertex{{bx, by, 0}, c, {}},
                            engine::UIVertex{{cx, cy, 0}, c, {}}, engine::UIVertex{{dx, dy, 0}, c, {}}});
    };
    band(x0, y0, x0, y1, ix0, y1, ix0, y0);      // left, full height
    band(ix0, iy1, ix0, y1, ix1, y1, ix1, iy1);  // top, above the hole
    band(ix1, y0, ix1, y1, x1, y1, x1, y0);      // right, full height
    band(ix0, y0, ix0, iy0, ix1, iy0, ix1, y0);  // bottom, below the hole
}

bool GuideHighlightMask::AcceptsHit(engine::Vector2 screenPoint, engine::Camera* eventCamera) const {
    if (!raycastTargetRect) return true;
    engine::RectTransform* target = LiveTarget();
    if (!target) return false;
    return !engine::RectTransformUtility::RectangleContainsScreenPoint(*target, screenPoint, eventCamera);
}

}  // namespace jex
