/*
 * Turns marked-up source text into drawn text, a mesh, sprite images and link boxes. Setting the
 * text or marking the vertices dirty parses the source in two passes: link tags are cut out first,
 * then sprite tags are located in what remains, so both count characters of the drawn text. The
 * mesh build uses those indices to hide the tags' glyphs, work out the image positions and measure
 * the links. It only marks the images dirty; the next frame step moves them. A click is tested
 * against the measured boxes.
 */
#include "ui/EmojiText.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "platform/engine/RectTransform.h"
#include "platform/engine/RectTransformUtility.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TextGenerator.h"
#include "ui/TextImages.h"

namespace jex {

JEX_DEFINE_COMPONENT(EmojiText, engine::Text, "EmojiText", nullptr)

namespace {

// The tags are matched by hand, with exactly the matches of their patterns (both with "." taking
// line breaks too): the regular-expression engine at hand recurses once a character and would run
// out of stack on a long text.

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The tag search works in byte offsets while vertices are indexed by character, so offsets are
// converted through this count.
int Characters(std::string_view s) {
    return engine::TextGenerator::CharacterCount(std::string(s));
}

// "<a href=([^>\n\s]+)>(.*?)(</a>)"
struct LinkMatch {
    // Byte offsets covering the entire tag, end exclusive. The views point into the searched
    // string, which must outlive the match unchanged.
    std::size_t begin = 0, end = 0;
    std::string_view value, shown;
};

// In "Go <a href=u1>there</a>!" the tag begins at 3, the value is bytes 11 to 12, the shown text
// 14 to 18, and end is 23, where the caller goes on.
std::optional<LinkMatch> FindLink(std::string_view s, std::size_t from) {
    constexpr std::string_view open = "<a href=";
    for (std::size_t at = s.find(open, from); at != std::string_view::npos; at = s.find(open, at + 1)) {
        std::size_t v = at + open.size(), e = v;
        while (e < s.size() && s[e] != '>' && !IsSpace(s[e])) ++e;
        // An empty value, a space inside it or a missing ">" rules out this start only. The length
        // test must come before s[e] is read.
        if (e == v || e == s.size() || s[e] != '>') continue;
        std::size_t close = s.find("</a>", e + 1);
        if (close == std::string_view::npos) return std::nullopt;  // no later start finds one either
        return LinkMatch{at, close + 4, s.substr(v, e - v), s.substr(e + 1, close - e - 1)};
    }
    return std::nullopt;
}

// "\d*\.?\d+%?" followed by something that is none of its characters: the whole run of them.
std::size_t NumberEnd(std::string_view s, std::size_t p) {
    while (p < s.size() && ((s[p] >= '0' && s[p] <= '9') || s[p] == '.' || s[p] == '%')) ++p;
    return p;
}
// ".5" and "50%" pass; "5." fails on its empty tail, and "1.2.3" fails because the tail "2.3"
// still holds a point.
bool IsNumber(std::string_view v) {
    if (!v.empty() && v.back() == '%') v.remove_suffix(1);
    std::size_t dot = v.find('.');
    std::string_view tail = dot == std::string_view::npos ? v : v.substr(dot + 1);
    if (tail.empty()) return false;
    auto digits = [](std::string_view d) {
        return std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return digits(tail) && (dot == std::string_view::npos || digits(v.substr(0, dot)));
}

// "<quad name=(.+?) size=(\d*\.?\d+%?) width=(\d*\.?\d+%?)/>"
struct QuadMatch {
    std::size_t begin = 0, end = 0;
    std::string_view name, size, width;
};

std::optional<QuadMatch> FindQuad(std::string_view s, std::size_t from) {
    constexpr std::string_view open = "<quad name=", sizeKey = " size=", widthKey = " width=";
    for (std::size_t at = s.find(open, from); at != std::string_view::npos; at = s.find(open, at + 1)) {
        // The name needs at least one character, hence the search from nameAt + 1.
        std::size_t nameAt = at + open.size();
        // The shortest name after which the rest of the tag follows.
        for (std::size_t k = s.find(sizeKey, nameAt + 1); k != std::string_view::npos;
             k = s.find(sizeKey, k + 1)) {
            // Neither offset can pass the end of s, so the substr calls below do not throw.
            std::size_t sizeAt = k + sizeKey.size(), sizeEnd = NumberEnd(s, sizeAt);
            // A " size=" that is not followed by a number and a width belongs to the name: in
            // "<quad name=a size=b size=24 width=1/>" the first one fails and the name becomes "a
            // size=b".
            if (!IsNumber(s.substr(sizeAt, sizeEnd - sizeAt)) ||
                s.substr(sizeEnd, widthKey.size()) != widthKey)
                continue;
            std::size_t widthAt = sizeEnd + widthKey.size(), widthEnd = NumberEnd(s, widthAt);
            if (!IsNumber(s.substr(widthAt, widthEnd - widthAt)) || s.substr(widthEnd, 2) != "/>") continue;
            return QuadMatch{at, widthEnd + 2, s.substr(nameAt, k - nameAt),
                             s.substr(sizeAt, sizeEnd - sizeAt), s.substr(widthAt, widthEnd - widthAt)};
        }
    }
    return std::nullopt;
}

// A tag's decimal value; one written with "%" is that share of whole, as the layout reads it.
std::optional<float> Decimal(std::string_view v, float whole) {
    // "150%" of a whole of 24 gives 36; a plain "24" is 24 whatever the whole is.
    bool share = !v.empty() && v.back() == '%';
    if (share) v.remove_suffix(1);
    float out = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    if (ec != std::errc() || end != v.data() + v.size()) return std::nullopt;
    return share ? out / 100 * whole : out;
}

// The point of r that the alignment names.
engine::Vector2 AnchorPoint(const engine::Rect& r, engine::TextAnchor a) {
    // Anchors are read as three rows of three from the top left: value 5 gives column 2, row 1,
    // the middle of the right edge. y grows upwards, so row 0 adds the full height.
    int col = static_cast<int>(a) % 3, row = static_cast<int>(a) / 3;
    return {r.x + r.width * 0.5f * static_cast<float>(col),
            r.y + r.height * (1 - 0.5f * static_cast<float>(row))};
}

}  // namespace

void EmojiText::setText(std::string t) {
    // Compared with the source, not the drawn text: two sources can draw the same and differ in
    // their links.
    if (t == m_srcText) return;
    if (t.size() > kMaxTextBytes)
        throw std::length_error("EmojiText: a text of " + std::to_string(t.size()) +
                                " bytes is longer than the " + std::to_string(kMaxTextBytes) +
                                " a text may have");
    m_srcText = std::move(t);
    m_outputText = GetOutputText(m_srcText);
    // The base gets the text without link tags. The call after it parses the source again and also
    // reads the sprite tags, which GetOutputText leaves alone.
    Text::setText(m_outputText);
    SetVerticesDirty();
}

std::string EmojiText::GetOutputText(const std::string& src) {
    s_TextBuilder.clear();
    m_HrefInfos.clear();
    int length = 0;  // the builder's length in characters
    std::size_t start = 0;
    std::string_view s = src;
    for (auto m = FindLink(s, 0); m; m = FindLink(s, start)) {
        std::string_view before = s.substr(start, m->begin - start);
        s_TextBuilder.append(before);
        length += Characters(before);
        int shown = Characters(m->shown);
        // For "Go <a href=u1>there</a>!" length is 3 and shown is 5, so the indices are 12 and 4 *
        // 8 - 1 = 31. The boxes stay empty until MeasureLinks has a mesh to read.
        m_HrefInfos.push_back({4 * length, 4 * (length + shown) - 1, std::string(m->value), {}});
        s_TextBuilder.append(m->shown);
        length += shown;
        start = m->end;
    }
    s_TextBuilder.append(s.substr(start));
    // Returned as a copy, since the next build overwrites the shared buffer.
    return s_TextBuilder;
}

void EmojiText::SetVerticesDirty() {
    Text::SetVerticesDirty();
    // Must come before ReadSpriteTags, whose indices count characters of the text without link
    // tags.
    m_outputText = GetOutputText(m_srcText);
    ReadSpriteTags();
}

void EmojiText::ReadSpriteTags() {
    listTagInfo.clear();
    std::string_view s = m_outputText;
    float whole = static_cast<float>(fontSize());
    for (auto m = FindQuad(s, 0); m; m = FindQuad(s, m->end)) {
        // A percent size is a share of the font size, and a percent width a share of 1, so a width
        // of "50%" is 0.5.
        auto size = Decimal(m->size, whole), width = Decimal(m->width, 1);
        if (!size || !width) continue;  // a value beyond a float's range
        SpriteTagInfo tag;
        tag.name = std::string(m->name);
        tag.index = Characters(s.substr(0, m->begin));
        tag.size = {*size * *width, *size};
        tag.Length = Characters(s.substr(m->begin, m->end - m->begin));
        listTagInfo.push_back(std::move(tag));
    }
}

void EmojiText::OnEnable() {
    Text::OnEnable();
    SetVerticesDirty();
}

void EmojiText::OnPopulateMesh(engine::VertexHelper& vh) {
    engine::RectTransform* rt = rectTransform();
    engine::TextGenerationSettings settings = GetGenerationSettings(rt ? rt->size() : engine::Vector2{});
    std::vector<engine::UIVertex> verts = engine::TextGenerator::Populate(m_outputText, settings);

    engine::Vector2 refPoint = AnchorPoint(settings.rect, settings.alignment);
    // One shift for the whole text, taken at its anchor point, so the glyphs keep their distances
    // to each other.
    engine::Vector2 snap = PixelAdjustPoint(refPoint) - refPoint;
    // The last four vertices stay out of the mesh: 40 from the generator leave n = 36, nine quads.
    // With none, n is -4 and no vertex is touched. Otherwise index n itself exists, which the
    // bound v <= n relies on.
    int n = static_cast<int>(verts.size()) - 4;

    // The quad of a sprite tag's first character is its box: the image drawn over it shows.
    for (const SpriteTagInfo& tag : listTagInfo)
        for (int v = 4 * tag.index; v <= 4 * tag.index + 3 && v <= n; ++v)
            verts[static_cast<std::size_t>(v)].uv0 = {};

    vh.Clear();
    float unitsPerPixel = 1 / pixelsPerUnit();
    for (int i = 0; i < n; ++i) {
        engine::UIVertex& t = m_TempVerts[static_cast<std::size_t>(i & 3)];
        t = verts[static_cast<std::size_t>(i)];
        // Scaled before the snap is added: at 2 pixels per unit, 30 becomes 15, and the shift then
        // applies in full.
        t.position = t.position * unitsPerPixel;
        if (snap.x != 0 || snap.y != 0) t.position = t.position + engine::Vector3{snap.x, snap.y, 0};
        if ((i & 3) == 3) vh.AddUIVertexQuad(m_TempVerts);
    }

    // Read back after scaling and shifting, so images and links are placed where the glyphs are
    // drawn.
    std::vector<engine::UIVertex> mesh = vh.mesh().vertices;
    PlaceImages(mesh);
    MeasureLinks(mesh);
}

void EmojiText::PlaceImages(const std::vector<engine::UIVertex>& verts) {
    engine::RectTransform* rt = rectTransform();
    engine::Vector2 size = rt ? rt->size() : engine::Vector2{};
    engine::Vector2 pivot = rt ? rt->pivot : engine::Vector2{0.5f, 0.5f};
    for (SpriteTagInfo& tag : listTagInfo) {
        if (verts.empty()) continue;  // nothing to read: the tag keeps its place
        // At least 0 here, as std::clamp needs. A tag past the end of the mesh takes the last
        // vertex.
        int last = static_cast<int>(verts.size()) - 1;
        const engine::UIVertex& lowerLeft =
            verts[static_cast<std::size_t>(std::clamp(4 * tag.index + 3, 0, last))];
        // Vertices are measured from the pivot, the image from the rectangle's centre. With a
        // width of 200, a pivot x of 0, a corner at 10 and a tag 36 wide, x is 10 + 18 - 100 =
        // -72.
        tag.position = engine::Vector2{lowerLeft.position.x, lowerLeft.position.y} + tag.size * 0.5f +
                       engine::Vector2{size.x * (pivot.x - 0.5f), size.y * (pivot.y - 0.5f)};
    }
    // Set even when there are no tags, so that the pool is also fitted after the last tag has
    // gone.
    m_isImageDirty = true;
}

void EmojiText::MeasureLinks(const std::vector<engine::UIVertex>& verts) {
    int count = static_cast<int>(verts.size());
    for (HrefInfo& link : m_HrefInfos) {
        link.boxes.clear();
        if (link.startIndex >= count) continue;  // the link lies past the mesh: no box
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        auto open = [&](const engine::Vector3& p) {
            minX = maxX = p.x;
            minY = maxY = p.y;
        };
        auto store = [&] { link.boxes.push_back({minX, minY, maxX - minX, maxY - minY}); };
        open(verts[static_cast<std::size_t>(link.startIndex)].position);
        // endIndex itself is not read: for 12 and 31 the loop covers 12 to 30. An empty link text
        // has endIndex below startIndex, so its box keeps zero width and height.
        for (int i = link.startIndex; i < link.endIndex && i < count; ++i) {
            const engine::Vector3& p = verts[static_cast<std::size_t>(i)].position;
            // A vertex left of the open box closes it: x running from 100 to 180 and then dropping
            // to 0 stores a box 80 wide and opens another at 0.
            if (p.x < minX) {  // back to the left: the link went on to the next line
                store();
                open(p);
            } else {
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
            }
        }
        store();
    }
}

void EmojiText::OnFrame() {
    // Several rebuilds between two frame steps cost one refresh.
    if (m_isImageDirty) RefreshImages();
}

void EmojiText::RefreshImages() {
    // Cleared before the work, so a rebuild set off by the refresh itself is picked up in a later
    // frame step.
    m_isImageDirty = false;
    // The loop below indexes the pool by tag and relies on it being at least as long as
    // listTagInfo after this call.
    FitImagePool(imagePool, *this, listTagInfo.size(), true);
    for (std::size_t i = 0; i < listTagInfo.size(); ++i) {
        engine::Image* image = imagePool[i].get();
        const SpriteTagInfo& tag = listTagInfo[i];
        engine::Sprite* sprite = AtlasSprite(tag.name);
        image->setSprite(sprite);
        // A name without a sprite disables its image; the pooled image is enabled again when a
        // later refresh finds one.
        image->setEnabled(sprite != nullptr);
        if (auto* rt = dynamic_cast<engine::RectTransform*>(image->transform())) {
            rt->setAnchoredPosition(tag.position);
            rt->sizeDelta = tag.size;
        }
    }
}

void EmojiText::HandleClick(engine::PointerEventData& data) {
    if (!onClick) return;
    engine::RectTransform* rt = rectTransform();
    if (!rt) return;
    // The link boxes are in the text's local space, so the pointer has to be converted before the
    // test.
    auto local = engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, data.position,
                                                                                  data.pressEventCamera());
    if (!local) return;
    for (const HrefInfo& link : m_HrefInfos)
        for (const engine::Rect& box : link.boxes)
            if (box.Contains(*local)) {
                // The callback may change the text, and the links with it.
                std::string value = link.name;
                // Copied as well: assigning onClick from inside the callback would otherwise
                // destroy the function that is running.
                auto callback = onClick;
                callback(value);
                return;
            }
}

}  // namespace jex
