/*
 * Finds the canvas that governs a transform and fits root screen-space canvases to their pixels.
 * Of is the upward walk on which both root queries rest, so canvases above that are not live are
 * passed over. UpdatePlacement measures the pixels, sets the rectangle in canvas units, then has
 * Place turn a world pose and scale into values local to the parent. Enabling registers the canvas
 * with UIRegistry and places it at once; disabling takes it off again.
 */
#include "platform/engine/Canvas.h"

#include <cmath>
#include <numbers>

#include "platform/engine/Application.h"
#include "platform/engine/JsonValues.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UIRegistry.h"

namespace engine {

namespace {
void CanvasFields(ComponentType& t) {
    t.Field("renderMode", &Canvas::renderMode)
        .Reference("worldCamera", &Canvas::worldCamera)
        .Field("scaleFactor", &Canvas::scaleFactor)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("sortingOrder", &Canvas::sortingOrder);
}

// Places t at a world position, rotation and uniform world scale.
void Place(Transform* t, Vector3 position, Quaternion rotation, float scale) {
    t->setPosition(position);
    Transform* p = t->parent();
    Quaternion pr = p ? p->rotation() : Quaternion{};
    // The conjugate of a unit quaternion is its inverse, so this is the world rotation with the
    // parent's taken out.
    t->localRotation = Quaternion{-pr.x, -pr.y, -pr.z, pr.w} * rotation;
    Vector3 ps = p ? p->lossyScale() : Vector3::one();
    // World scale 2 under a parent of scale 4 gives 0.5 here; an axis the parent flattens to 0
    // gets 0, as no local scale could restore it.
    t->localScale = {ps.x != 0 ? scale / ps.x : 0, ps.y != 0 ? scale / ps.y : 0,
                     ps.z != 0 ? scale / ps.z : 0};
}
}  // namespace

JEX_DEFINE_COMPONENT(Canvas, Component, "Engine.Canvas", &CanvasFields)

Canvas* Canvas::Of(const Transform* t) {
    for (; t; t = t->parent())
        for (Canvas* c : t->sceneObject()->GetComponents<Canvas>())
            if (c->isLive()) return c;
    return nullptr;
}

bool Canvas::isRootCanvas() const {
    return !Of(transform()->parent());
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    while (Canvas* up = Of(root->transform()->parent())) root = up;
    return const_cast<Canvas*>(root);
}

Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    // Null also for a camera canvas without a camera, which UpdatePlacement lays out in screen
    // pixels.
    return root->worldCamera.get();
}

RectTransform* Canvas::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

void Canvas::UpdatePlacement() {
    if (renderMode == RenderMode::WorldSpace || !isRootCanvas()) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    float k = scaleFactor > 0 ? scaleFactor : 1;
    Camera* cam = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.get() : nullptr;
    Rect pixels = cam ? cam->pixelRect()
                      : Rect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    // With both anchors on one point, sizeDelta is the size itself. A 1920 by 1080 screen at
    // factor 2 gives 960 by 540 units, which the scale of 2 in Place stretches back over the
    // pixels.
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = {pixels.width / k, pixels.height / k};
    if (!cam) {
        Place(rt, {pixels.x + pixels.width / 2, pixels.y + pixels.height / 2, 0}, {}, k);
        rt->Refresh();
        return;
    }
    Transform* ct = cam->transform();
    Quaternion rot = ct->rotation();
    Vector3 forward = rot.Rotate({0, 0, 1});
    bool own = ct->IsChildOf(rt);
    float distance = planeDistance;
    if (own) {
        Vector3 d = rt->position() - ct->position();
        // The dot product with forward gives the depth of the canvas in front of its camera,
        // without any sideways offset.
        distance = d.x * forward.x + d.y * forward.y + d.z * forward.z;
    }
    float viewHeight = cam->orthographic
                           ? 2 * cam->orthographicSize
                           : 2 * distance * std::tan(cam->fieldOfView * std::numbers::pi_v<float> / 360.0f);
    // World units for each canvas unit: orthographic size 5 over 1080 pixels at factor 1 gives 10
    // / 1080, about 0.0093.
    float scale = pixels.height > 0 ? viewHeight / (pixels.height / k) : 1;
    if (own) {
        // Scaling moves the camera with the canvas: by a perspective camera's distance the scale
        // would feed on itself, so only an orthographic one gives it.
        if (cam->orthographic) Place(rt, rt->position(), rt->rotation(), scale);
    } else {
        Place(rt, ct->position() + forward * planeDistance, rot, scale);
    }
    rt->Refresh();
}

void Canvas::OnEnable() {
    UIRegistry::Add(this);
    UpdatePlacement();
}

void Canvas::OnDisable() {
    UIRegistry::Remove(this);
}

}  // namespace engine
