/*
 * Registers and builds the start scene in code: a canvas root, a camera below it, an event system
 * and the bootstrap component. The root is made first because the camera hangs from it, and the
 * canvas needs the finished camera to draw through.
 */
#include "startup/StartScene.h"

#include "foundation/GameUtil.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "startup/GameBootstrap.h"

namespace jex {

void RegisterStartScene() {
    if (!engine::SceneManager::HasScene(kStartSceneName))
        engine::SceneManager::RegisterBuilder(kStartSceneName, &BuildStartScene);
}

void BuildStartScene() {
    engine::SceneObject* root =
        engine::SceneObject::Create(kStartCanvasName, nullptr, engine::RectTransform::StaticType());
    engine::SceneObject* cameraObject = engine::SceneObject::Create("StartCamera", root->transform());
    cameraObject->transform()->localPosition = {0, 0, -100};
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // The mask has one bit per layer, so this camera draws the UI layer alone; layer 5 would give
    // 32.
    camera->cullingMask = 1 << GameUtil::UILayer;
    camera->orthographic = true;
    camera->depth = 0;
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    // The error dialog's buttons are pressed before the scripts make any UI of their own.
    root->AddComponent<engine::EventSystem>();
    // Without this layer the canvas object would be outside the camera's mask and stay invisible.
    GameUtil::SetLayer(root->transform(), GameUtil::UILayer);
    // Added last, so the canvas, its camera and the event system already exist when the bootstrap
    // arrives.
    root->AddComponent<GameBootstrap>();
}

}  // namespace jex
