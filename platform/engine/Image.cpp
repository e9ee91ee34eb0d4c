#include "platform/engine/Image.h"

#include <algorithm>

#include "platform/engine/JsonValues.h"
#include "platform/engine/RectTransform.h"

namespace engine {

void ImageFields(ComponentType& t) {
    t.Reference("sprite", &Image::sprite_)
        .Property<&Image::imageType, &Image::setImageType>("type")
        .Property<&Image::fillMethod, &Image::setFillMethod>("fillMethod")
        .Property<&Image::fillOrigin, &Image::setFillOrigin>("fillOrigin")
        .Property<&Image::fillAmount, &Image::setFillAmount>("fillAmount");
}

JEX_DEFINE_COMPONENT(Image, Graphic, "Engine.Image", &ImageFields)

void Image::setSprite(Sprite* s) {
    if (sprite_.get() == s) return;
    sprite_ = s;
    SetAllDirty();
}
void Image::setImageType(Type t) {
    if (type_ != t) SetVerticesDirty();
    type_ = t;
}
void Image::setFillMethod(FillMethod m) {
    if (fillMethod_ != m) SetVerticesDirty();
    fillMethod_ = m;
}
void Image::setFillOrigin(int o) {
    if (fillOrigin_ != o) SetVerticesDirty();
    fillOrigin_ = o;
}
void Image::setFillAmount(float a) {
    a = std::clamp(a, 0.0f, 1.0f);
    if (fillAmount_ != a) SetVerticesDirty();
    fillAmount_ = a;
}

Vector2 Image::nativeSize() const {
    Sprite* s = sprite();
    if (!s) return {};
    return {s->rect().width, s->rect().height};
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite() || !rt) return;
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = nativeSize();
    SetAllDirty();
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    // Texture coordinates of the sprite's rectangle in its texture.
    Rect uv{0, 0, 1, 1};
    if (Sprite* s = sprite(); s && s->texture() && s->texture()->width() > 0 && s->texture()->height() > 0) {
        float tw = static_cast<float>(s->texture()->width()), th = static_cast<float>(s->texture()->height());
        uv = {s->rect().x / tw, s->rect().y / th, s->rect().width / tw, s->rect().height / th};
    }
    if (type_ == Type::Filled) {
        if (fillAmount_ <= 0) return;
        bool horizontal = fillMethod_ == FillMethod::Horizontal;
        float cut = 1 - fillAmount_;  // the part left out, from the far side of the origin
        if (horizontal) {
            if (fillOrigin_ == 1) {
                r.x += r.width * cut;
                uv.x += uv.width * cut;
            }
            r.width *= fillAmount_;
            uv.width *= fillAmount_;
        } else {
            if (fillOrigin_ == 1) {
                r.y += r.height * cut;
                uv.y += uv.height * cut;
            }
            r.height *= fillAmount_;
            uv.height *= fillAmount_;
        }
    }
    Color c = color();
    vh.AddUIVertexQuad({UIVertex{{r.x, r.y + r.height, 0}, c, {uv.x, uv.y + uv.height}},
                        UIVertex{{r.x + r.width, r.y + r.height, 0}, c, {uv.x + uv.width, uv.y + uv.height}},
                        UIVertex{{r.x + r.width, r.y, 0}, c, {uv.x + uv.width, uv.y}},
                        UIVertex{{r.x, r.y, 0}, c, {uv.x, uv.y}}});
}

}  // namespace engine
