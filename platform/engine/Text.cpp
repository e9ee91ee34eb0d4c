/*
 * Holds the text settings of a UI label and turns them into quads. Setters go through Change,
 * which marks the vertices dirty, and OnPopulateMesh generates them from the current settings and
 * rectangle. The preferred sizes use the same settings, so measuring and drawing agree on font
 * size, spacing and rich text.
 */
#include "platform/engine/Text.h"

#include "platform/engine/JsonValues.h"
#include "platform/engine/RectTransform.h"

namespace engine {

namespace {
void TextFields(ComponentType& t) {
    t.Property<&Text::text, &Text::setText>("text")
        .Property<&Text::fontSize, &Text::setFontSize>("fontSize")
        .Property<&Text::lineSpacing, &Text::setLineSpacing>("lineSpacing")
        .Property<&Text::alignment, &Text::setAlignment>("alignment")
        .Property<&Text::supportRichText, &Text::setSupportRichText>("supportRichText")
        .Property<&Text::horizontalOverflow, &Text::setHorizontalOverflow>("horizontalOverflow");
}

// Setting an equal value returns early and so causes no mesh rebuild.
template <class V>
void Change(Text& t, V& field, V value) {
    if (field == value) return;
    field = std::move(value);
    t.SetVerticesDirty();
}
}  // namespace

JEX_DEFINE_COMPONENT(Text, Graphic, "Engine.Text", &TextFields)

void Text::setText(std::string t) {
    Change(*this, text_, std::move(t));
}
void Text::setFontSize(int s) {
    Change(*this, fontSize_, s);
}
void Text::setLineSpacing(float s) {
    Change(*this, lineSpacing_, s);
}
void Text::setAlignment(TextAnchor a) {
    Change(*this, alignment_, a);
}
void Text::setSupportRichText(bool on) {
    Change(*this, richText_, on);
}
void Text::setHorizontalOverflow(HorizontalWrapMode m) {
    Change(*this, wrap_, m);
}

TextGenerationSettings Text::GetGenerationSettings(Vector2 extents) const {
    TextGenerationSettings s;
    s.fontSize = fontSize_;
    s.lineSpacing = lineSpacing_;
    s.alignment = alignment_;
    s.richText = richText_;
    s.wrap = wrap_ == HorizontalWrapMode::Wrap;
    s.color = color();
    Vector2 pivot{0.5f, 0.5f};
    if (RectTransform* rt = rectTransform()) pivot = rt->pivot;
    // Places the pivot at the origin: extents of 200 by 100 with pivot (0.5, 1) give a rectangle
    // starting at (-100, -100).
    s.rect = {-pivot.x * extents.x, -pivot.y * extents.y, extents.x, extents.y};
    return s;
}

std::vector<UIVertex> Text::GenerateVertices() const {
    RectTransform* rt = rectTransform();
    return TextGenerator::Populate(text(), GetGenerationSettings(rt ? rt->size() : Vector2{}));
}

float Text::preferredWidth() const {
    TextGenerationSettings s = GetGenerationSettings({});
    // Wrapping is off, so the width does not depend on the present rectangle.
    s.wrap = false;
    return TextGenerator::PreferredSize(text(), s).x;
}

// Keeps the wrap mode and the present size, so with wrapping the result follows the current width
// and must be read after the width is set.
float Text::preferredHeight() const {
    RectTransform* rt = rectTransform();
    return TextGenerator::PreferredSize(text(), GetGenerationSettings(rt ? rt->size() : Vector2{})).y;
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    std::vector<UIVertex> verts = GenerateVertices();
    // The last four vertices are left out: 12 vertices give n = 8 and two quads. Below four, n is
    // 0, which keeps the unsigned subtraction from wrapping round.
    std::size_t n = verts.size() >= 4 ? verts.size() - 4 : 0;
    for (std::size_t i = 0; i + 4 <= n; i += 4)
        vh.AddUIVertexQuad({verts[i], verts[i + 1], verts[i + 2], verts[i + 3]});
}

}  // namespace engine
