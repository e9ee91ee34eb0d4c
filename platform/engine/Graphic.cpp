#include "platform/engine/Graphic.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/JsonValues.h"
#include "platform/engine/Material.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/UIRegistry.h"

namespace engine {

void GraphicFields(ComponentType& t) {
    t.Property<&Graphic::color, &Graphic::setColor>("color").Field("raycastTarget", &Graphic::raycastTarget);
}

JEX_DEFINE_COMPONENT(Graphic, Component, "Engine.Graphic", &GraphicFields)

void Graphic::setColor(Color c) {
    if (c == color_) return;
    color_ = c;
    SetVerticesDirty();
}

RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

Canvas* Graphic::canvas() const {
    return Canvas::Of(transform());
}

namespace {
struct DefaultMaterial {
    std::unique_ptr<Shader> shader;
    std::unique_ptr<Material> material;
};
DefaultMaterial& Defaults() {
    static DefaultMaterial d;
    static const bool reset = RegisterStaticReset([] { d = {}; });
    (void)reset;
    return d;
}
}  // namespace

Material* Graphic::defaultGraphicMaterial() {
    DefaultMaterial& d = Defaults();
    if (!d.material) {
        d.shader = std::make_unique<Shader>();
        d.shader->setName(kDefaultShaderName);
        d.material = std::make_unique<Material>(d.shader.get());
        d.material->setName("Default UI Material");
    }
    return d.material.get();
}

Material* Graphic::material() const {
    return material_ ? material_.get() : defaultGraphicMaterial();
}

void Graphic::setMaterial(std::shared_ptr<Material> m) {
    if (m == material_) return;
    material_ = std::move(m);
    SetVerticesDirty();
}

void Graphic::SetVerticesDirty() {
    verticesDirty_ = true;
}
void Graphic::SetLayoutDirty() {
    verticesDirty_ = true;
}
void Graphic::SetAllDirty() {
    verticesDirty_ = true;
}

void Graphic::Rebuild() {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    if (!verticesDirty_ && r == builtRect_) return;
    VertexHelper vh;
    OnPopulateMesh(vh);
    mesh_ = vh.Take();
    builtRect_ = r;
    verticesDirty_ = false;
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    vh.AddUIVertexQuad({UIVertex{{r.x, r.y + r.height, 0}, color_, {0, 1}},
                        UIVertex{{r.x + r.width, r.y + r.height, 0}, color_, {1, 1}},
                        UIVertex{{r.x + r.width, r.y, 0}, color_, {1, 0}},
                        UIVertex{{r.x, r.y, 0}, color_, {0, 0}}});
}

bool Graphic::IsDrawn() const {
    if (!isLive()) return false;
    Canvas* c = canvas();
    if (!c) return false;
    Canvas* root = c->rootCanvas();
    if (root->renderMode == RenderMode::ScreenSpaceOverlay || !root->worldCamera) return true;
    Camera* cam = root->worldCamera.get();
    int layer = sceneObject()->layer;
    return cam->isLive() && layer >= 0 && layer < 32 && (cam->cullingMask & (std::int32_t{1} << layer)) != 0;
}

bool Graphic::AcceptsHit(Vector2, Camera*) const {
    return true;
}

void Graphic::OnEnable() {
    UIRegistry::Add(this);
    SetAllDirty();
}

void Graphic::OnDisable() {
    UIRegistry::Remove(this);
}

}  // namespace engine
