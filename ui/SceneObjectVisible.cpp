/*
 * Projects the object's position through the main camera each frame and, when the result of the
 * range test differs from the stored one, moves the object between its default layer and the hide
 * layer. OnCreate sets the starting state that this comparison in OnFrame relies on.
 */
#include "ui/SceneObjectVisible.h"

#include "foundation/GameUtil.h"
#include "platform/engine/SceneObject.h"

namespace jex {

namespace {
void Fields(engine::ComponentType& t) {
    t.Field("viewportX", &SceneObjectVisible::viewportX).Field("viewportY", &SceneObjectVisible::viewportY);
}
}  // namespace

JEX_DEFINE_COMPONENT(SceneObjectVisible, engine::Component, "SceneObjectVisible", &Fields)

SceneObjectVisible::SceneObjectVisible() : mDefaultHideLayer(GameUtil::HideLayer) {}

void SceneObjectVisible::OnCreate() {
    mCachedTransform = transform();
    calculateVisible = true;
    // Read before the object goes to the hide layer below; afterwards the original layer would be
    // lost.
    mDefaultLayer = sceneObject()->layer;
    mVisible = false;
    // Hidden until the first frame's test finds it in range.
    GameUtil::SetLayer(transform(), GameUtil::HideLayer);
}

void SceneObjectVisible::OnFrame() {
    if (!calculateVisible) return;
    if (!mCamera) {
        mCamera = engine::Camera::main();
        if (!mCamera) return;
    }
    const engine::Vector3 p = mCamera->WorldToViewportPoint(mCachedTransform->position());
    const bool inRange = viewportX <= p.x && p.x <= viewportY && viewportX <= p.y && p.y <= viewportY;
    // A layer changed through the setters therefore takes effect only at the next flip.
    if (inRange == mVisible) return;
    mVisible = inRange;
    GameUtil::SetLayer(mCachedTransform.get(), inRange ? mDefaultLayer : mDefaultHideLayer);
}

}  // namespace jex
