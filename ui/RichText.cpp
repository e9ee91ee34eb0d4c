/*
 * Turns tagged text into a mesh, child images and click areas in three stages. setText swaps icon
 * tags for runs of spaces and records the vertex range of each; OnPopulateMesh lays the text out,
 * breaks lines before icons that overflow, applies the effect tags and fills icons and eventList;
 * OnFrame then places pooled images when imageDirty is set. Vertex indices rest on four vertices
 * per character, so inserting characters must also move the ranges of the icons behind them.
 * HandleClick finds its target in the eventList of the last rebuild.
 */
#include "ui/RichText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "platform/engine/RectTransform.h"
#include "platform/engine/RectTransformUtility.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TextGenerator.h"
#include "ui/TextImages.h"

namespace jex {

namespace {

// Templates give the list as [{"name": "coin", "sprite": {"asset": ..., "bundle": ..., "type": ...}}].
engine::ComponentField SpriteListField() {
    engine::ComponentField f;
    f.name = "inspectorSpriteList";
    f.compound = true;
    f.copy = [](const engine::Component& s, engine::Component& d) {
        static_cast<RichText&>(d).inspectorSpriteList = static_cast<const RichText&>(s).inspectorSpriteList;
    };
    f.resolve = [](engine::Component& c, const nlohmann::json& j, engine::ReferenceResolver& r) {
        if (!j.is_array()) throw std::invalid_argument("inspectorSpriteList is an array");
        // The list is built aside and moved in at the end, so an entry that throws leaves the
        // component's present list untouched.
        std::vector<SpriteName> list;
        for (const auto& e : j) {
            if (!e.is_object() || !e.contains("name") || !e["name"].is_string())
                throw std::invalid_argument("an entry of inspectorSpriteList has a \"name\"");
            SpriteName n{e["name"].get<std::string>(), {}};
            // An entry without a sprite is kept with an empty reference, which FindSprite passes
            // over in favour of the atlas.
            if (e.contains("sprite")) {
                engine::Object* o = r.Resolve(e["sprite"], "Engine.Sprite");
                n.sprite = engine::Ref<engine::Sprite>(dynamic_cast<engine::Sprite*>(o));
            }
            list.push_back(std::move(n));
        }
        static_cast<RichText&>(c).inspectorSpriteList = std::move(list);
    };
    // Swaps each sprite for the object that counterpart returns; a null or non-sprite result
    // leaves the entry with an empty reference.
    f.remap = [](engine::Component& c, const std::function<engine::Object*(engine::Object*)>& counterpart) {
        for (auto& n : static_cast<RichText&>(c).inspectorSpriteList)
            if (engine::Sprite* now = n.sprite.get())
                n.sprite = engine::Ref<engine::Sprite>(dynamic_cast<engine::Sprite*>(counterpart(now)));
    };
    return f;
}

void Fields(engine::ComponentType& t) {
    t.AddField(SpriteListField());
}

// A fixed ASCII set: the result does not depend on the locale, and bytes of multi-byte characters
// never count as space.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// "<icon name=([^>\s]+)([^>]*)/>": neither part passes a '>', so a tag ends at the first one.
struct IconMatch {
    std::size_t begin = 0, end = 0;
    std::string_view name, attributes;
};

std::optional<IconMatch> FindIcon(std::string_view s) {
    constexpr std::string_view open = "<icon name=";
    for (std::size_t at = s.find(open); at != std::string_view::npos; at = s.find(open, at + 1)) {
        std::size_t nameAt = at + open.size();
        std::size_t gt = s.find('>', nameAt);
        // With no '>' left, no later opening could be closed either, so the search ends here.
        if (gt == std::string_view::npos) return std::nullopt;
        if (gt == nameAt || s[gt - 1] != '/') continue;
        std::size_t nameEnd = nameAt;
        while (nameEnd < gt - 1 && !IsSpace(s[nameEnd])) ++nameEnd;
        if (nameEnd == nameAt) continue;
        // For a tag with name=coin w=2 the name is "coin" and the attributes are " w=2", without
        // the closing slash. Both are views into s.
        return IconMatch{at, gt + 1, s.substr(nameAt, nameEnd - nameAt), s.substr(nameEnd, gt - 1 - nameEnd)};
    }
    return std::nullopt;
}

// Scales alpha alone, so an effect fades with its glyph: 0.5 in the tag and 0.5 in the text give
// 0.25.
engine::Color Times(engine::Color c, float alpha) {
    c.a *= alpha;
    return c;
}

engine::Color Blend(engine::Color a, engine::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

JEX_DEFINE_COMPONENT(RichText, engine::Text, "RichText", &Fields)

RichText::RichText() {
    RemoveAllListeners();
}

// The element's own sprite wins only while its reference yields an object; otherwise the atlas is
// asked.
engine::Sprite* RichText::FindSprite(const std::string& name) const {
    if (auto it = spriteList.find(name); it != spriteList.end() && it->second) return it->second.get();
    return AtlasSprite(name);
}

void RichText::setText(std::string t) {
    if (t.size() > kMaxTextBytes)
        throw std::length_error("RichText: a text of " + std::to_string(t.size()) +
                                " bytes is longer than the " + std::to_string(kMaxTextBytes) +
                                " a text may have");
    float ppu = pixelsPerUnit();
    float space = engine::TextGenerator::Advance(fontSize()) * ppu / ppu;
    float half = static_cast<float>(fontSize()) / 2;
    std::vector<IconInfo> found;
    // The match holds views into t, so name and attributes must be copied out before t.replace
    // changes the string.
    while (auto m = FindIcon(t)) {
        IconInfo icon;
        icon.name = std::string(m->name);
        float w = 1, h = 1;
        for (auto [key, value] : TextInterpreter::Attributes(m->attributes)) {
            if (key == "w")
                w = TextInterpreter::Decimal(value).value_or(1);
            else if (key == "h")
                h = TextInterpreter::Decimal(value).value_or(1);
            else if (key == "event")
                icon.e = std::string(value);
            else if (key == "args")
                icon.args = std::string(value);
        }
        // The size for a name without a sprite is a square of half the font size, on which w and h
        // have no effect.
        icon.size = {half, half};
        if (engine::Sprite* sprite = FindSprite(icon.name))
            icon.size = {sprite->rect().width * w, sprite->rect().height * h};
        // A factor of -1 gives a side of 0, and a sprite 300 wide with w=5 gives 1024 instead of
        // 1500. This also bounds the number of spaces computed next.
        icon.size = {std::clamp(icon.size.x, 0.0f, kMaxIconSide),
                     std::clamp(icon.size.y, 0.0f, kMaxIconSide)};
        // Rounded up so the spaces cover the whole icon: a width of 25 over spaces of 10 takes 3.
        // An advance of 0 gives none and avoids the division.
        std::size_t n = space > 0 ? static_cast<std::size_t>(std::ceil(icon.size.x / space)) : 0;
        if (t.size() - (m->end - m->begin) + n > kMaxLaidOutBytes)
            throw std::length_error("RichText: the icons of this text stand for more than " +
                                    std::to_string(kMaxLaidOutBytes) + " characters");
        // Counted in characters, not bytes, and with earlier icons already turned into spaces. Two
        // characters before an icon of 3 spaces give vertice 8 and vlength 12.
        icon.vertice = 4 * engine::TextGenerator::CharacterCount(t.substr(0, m->begin));
        icon.vlength = 4 * static_cast<int>(n);
        t.replace(m->begin, m->end - m->begin, n, ReplaceChar);
        found.push_back(std::move(icon));
    }
    // Members change only after the loop, so a length_error thrown above leaves the present text
    // and icons as they were.
    textIcons_ = std::move(found);
    Text::setText(std::move(t));
    // Different tags can leave the same run of spaces, so the rebuild is requested even if the
    // plain string is equal.
    SetVerticesDirty();
}

void RichText::AddSprite(const std::string& name, engine::Sprite* sprite) {
    // The list and the map are both updated: the map serves lookups now, and OnEnable rebuilds it
    // from the list. Removing the old entry keeps one per name.
    std::erase_if(inspectorSpriteList, [&](const SpriteName& n) { return n.name == name; });
    inspectorSpriteList.push_back({name, engine::Ref<engine::Sprite>(sprite)});
    spriteList[name] = engine::Ref<engine::Sprite>(sprite);
}

void RichText::ClearSprite() {
    for (auto& image : imagePool)
        if (image) image->setSprite(nullptr);
    imagePool.clear();
    spriteList.clear();
    inspectorSpriteList.clear();
}

void RichText::AddListener(ClickCallback callback) {
    // Calling an empty std::function throws, so one is never stored.
    if (callback) clickHandler.push_back(std::move(callback));
}

void RichText::RemoveAllListeners() {
    // Leaves a single callback that does nothing; later listeners are added behind it.
    clickHandler.assign(1, [](const std::string&, const std::string&) {});
}

void RichText::OnEnable() {
    spriteList.clear();
    // If a name occurs twice in the list, the later entry wins.
    for (const SpriteName& n : inspectorSpriteList) spriteList[n.name] = n.sprite;
    Text::OnEnable();
}

void RichText::OnDestroy() {
    ClearSprite();
}

void RichText::OnPopulateMesh(engine::VertexHelper& vh) {
    engine::RectTransform* rt = rectTransform();
    engine::Vector2 extents = rt ? rt->size() : engine::Vector2{};
    engine::Vector2 pivot = rt ? rt->pivot : engine::Vector2{0.5f, 0.5f};
    engine::TextGenerationSettings settings = GetGenerationSettings(extents);
    float unitsPerPixel = 1 / pixelsPerUnit();
    float fontSizeUnits = static_cast<float>(fontSize()) * unitsPerPixel;
    // From the element's local space to positions measured from its centre.
    engine::Vector2 correction{extents.x * (pivot.x - 0.5f), extents.y * (pivot.y - 0.5f)};

    // Every rebuild starts from the text as written: the breaks put before icons are the layout's.
    layoutText_ = text();
    // A working copy: the steps below shift and erase its entries, while textIcons_ must go on
    // matching the unbroken text for the next rebuild.
    icons = textIcons_;
    eventList.clear();
    auto layout = [&] {
        std::vector<engine::UIVertex> v = engine::TextGenerator::Populate(layoutText_, settings);
        // Cuts the generator's last four vertices off. At least four must come back, as the
        // unsigned subtraction would wrap below that.
        v.resize(v.size() - 4);
        return v;
    };
    std::vector<engine::UIVertex> verts = layout();

    // An icon whose spaces run past the right edge starts the next line.
    float right = settings.rect.x + settings.rect.width;
    for (std::size_t i = 0; i < icons.size(); ++i) {
        int last = icons[i].vertice + icons[i].vlength - 1;
        // An icon without spaces, or one beyond the vertices laid out, has no vertex to compare
        // with the edge.
        if (icons[i].vlength == 0 || last >= static_cast<int>(verts.size())) continue;
        if (verts[static_cast<std::size_t>(last)].position.x <= right) continue;
        // The insertion needs a byte offset, while vertice / 4 is a character index; the two
        // differ once a multi-byte character comes before.
        auto starts = engine::TextGenerator::CharacterStarts(layoutText_);
        std::size_t ch = static_cast<std::size_t>(icons[i].vertice / 4);
        layoutText_.insert(ch < starts.size() ? starts[ch] : layoutText_.size(), "\r\n");
        // The break adds two characters, hence 8 vertices, to this icon and those after it: 40
        // becomes 48. The text is then laid out again, since later icons are tested against the
        // new positions.
        for (std::size_t j = i; j < icons.size(); ++j) icons[j].vertice += 8;
        verts = layout();
    }

    // Runs backwards so that erasing an entry does not move those still to be visited.
    for (std::size_t k = icons.size(); k-- > 0;) {
        IconInfo& icon = icons[k];
        // The second test catches an icon without spaces at the very end: with vertice 12, vlength
        // 0 and 12 vertices the first one passes, yet index 12 does not exist.
        if (icon.vertice + icon.vlength > static_cast<int>(verts.size()) ||
            icon.vertice >= static_cast<int>(verts.size())) {
            icons.erase(icons.begin() + static_cast<std::ptrdiff_t>(k));
            continue;
        }
        engine::Vector3 p = verts[static_cast<std::size_t>(icon.vertice)].position * unitsPerPixel;
        engine::Vector2 centre{p.x + icon.size.x / 2, p.y + fontSizeUnits / 4};
        // Images are placed from the rectangle's centre, click areas stay in local space. With a
        // width of 200 and pivot 0, local x 30 becomes -70.
        icon.position = centre + correction;
        if (!icon.e.empty())
            eventList.push_back(
                {{centre.x - icon.size.x / 2, centre.y - icon.size.y / 2, icon.size.x, icon.size.y},
                 icon.e,
                 icon.args});
    }

    // Parsed from the laid-out text, so that tag positions include the inserted breaks.
    std::vector<TextTag> tags = textInterpreter.Parse(layoutText_);
    const int count = static_cast<int>(verts.size());  // the text's own vertices
    std::size_t extra = 0;
    for (const TextTag& tag : tags) {
        std::size_t chars = static_cast<std::size_t>(tag.end - tag.start + 1);
        if (tag.type == TagType::Shadow) extra += 4 * chars;
        if (tag.type == TagType::Outline) extra += std::max<std::size_t>(20 * chars, 16);
    }
    verts.reserve(verts.size() + extra);
    for (const TextTag& tag : tags) {
        // Both ends are inclusive: characters 2 to 4 cover vertices 8 to 19. Clamping to count
        // keeps out the copies that earlier tags appended.
        int lo = 4 * tag.start, hi = std::min(4 * tag.end + 3, count - 1);
        if (lo > hi) continue;
        switch (tag.type) {
            case TagType::Shadow:
                // The unchanged glyph is appended and its old slot becomes the shadow, so the
                // glyph follows its shadow in the mesh and is drawn over it.
                for (int v = lo; v <= hi; ++v) {
                    verts.push_back(verts[static_cast<std::size_t>(v)]);
                    engine::UIVertex& s = verts[static_cast<std::size_t>(v)];
                    s.position = s.position + engine::Vector3{tag.x, tag.y, 0};
                    s.color = Times(tag.c, s.color.a);
                }
                break;
            case TagType::Outline: {
                const engine::Vector2 offsets[] = {
                    {-tag.x, -tag.y}, {-tag.x, tag.y}, {tag.x, -tag.y}, {tag.x, tag.y}};
                // The originals are only read here, so all four diagonal copies start from the
                // same unmoved glyphs.
                for (engine::Vector2 off : offsets)
                    for (int v = lo; v <= hi; ++v) {
                        engine::UIVertex o = verts[static_cast<std::size_t>(v)];
                        o.position = o.position + engine::Vector3{off.x, off.y, 0};
                        o.color = Times(tag.c, o.color.a);
                        verts.push_back(o);
                    }
                // The glyphs are appended once more, to come after the outline copies that would
                // otherwise cover them.
                for (int v = lo; v <= hi; ++v) verts.push_back(verts[static_cast<std::size_t>(v)]);
                break;
            }
            case TagType::Gradient: {
                auto along = [&](int v) {
                    const engine::Vector3& p = verts[static_cast<std::size_t>(v)].position;
                    return p.x * tag.x + p.y * tag.y;
                };
                float lowest = along(lo), highest = lowest;
                for (int v = lo; v <= hi; ++v) {
                    lowest = std::min(lowest, along(v));
                    highest = std::max(highest, along(v));
                }
                // The blend spans the whole range, not each glyph: along x from 10 to 30, a vertex
                // at 20 gets t = 0.5.
                for (int v = lo; v <= hi; ++v) {
                    // A range with no extent along the direction takes the first colour.
                    float t = highest > lowest ? (along(v) - lowest) / (highest - lowest) : 0;
                    verts[static_cast<std::size_t>(v)].color = Blend(tag.from, tag.to, t);
                }
                break;
            }
            case TagType::Underline:
                Underline(tag, verts, correction);
                break;
            case TagType::None:
                break;
        }
    }

    vh.Clear();
    // Vertices leave the generator's pixels for local units only here, so the effect offsets above
    // were applied in pixels.
    for (std::size_t i = 0; i + 4 <= verts.size(); i += 4) {
        std::array<engine::UIVertex, 4> quad;
        for (std::size_t k = 0; k < 4; ++k) {
            quad[k] = verts[i + k];
            engine::Vector3 p = quad[k].position * unitsPerPixel;
            engine::Vector2 snapped = PixelAdjustPoint({p.x, p.y});
            quad[k].position = {snapped.x, snapped.y, p.z};
        }
        vh.AddUIVertexQuad(quad);
    }
    imageDirty = true;
}

void RichText::Underline(const TextTag& tag, std::vector<engine::UIVertex>& verts,
                         engine::Vector2 correction) {
    float unitsPerPixel = 1 / pixelsPerUnit();
    float halfFont = static_cast<float>(fontSize()) / 2;
    int lastChar = std::min(tag.end, static_cast<int>(verts.size()) / 4 - 1);
    // A white tag colour gives way to the text's own colour.
    engine::Color color = tag.c == engine::Color::white() ? this->color() : tag.c;
    // A bar hangs from the lowest point of its line by the tag's h and becomes a nameless icon, so
    // PlaceImages draws it like the others.
    auto bar = [&](float minX, float maxX, float lowest) {
        float w = (maxX - minX) * unitsPerPixel, h = tag.h;
        float left = minX * unitsPerPixel, top = lowest * unitsPerPixel;
        IconInfo info;
        info.still = true;
        info.color = color;
        info.size = {w, h};
        info.position = engine::Vector2{left + w / 2, top - h / 2} + correction;
        icons.push_back(std::move(info));
        if (!tag.event.empty()) eventList.push_back({{left, top - h, w, h}, tag.event, tag.args});
    };
    std::optional<float> lineFoot;
    float minX = 0, maxX = 0, lowest = 0;
    for (int c = tag.start; c <= lastChar; ++c) {
        float foot = verts[static_cast<std::size_t>(4 * c)].position.y, left = 0, rightX = 0;
        for (int k = 0; k < 4; ++k) {
            const engine::Vector3& p = verts[static_cast<std::size_t>(4 * c + k)].position;
            foot = std::min(foot, p.y);
            left = k == 0 ? p.x : std::min(left, p.x);
            rightX = k == 0 ? p.x : std::max(rightX, p.x);
        }
        // A foot more than half the font size from that of the line's first character means a new
        // line. At size 20, going from -5 to -30 closes the bar, while -8 stays on it.
        if (lineFoot && std::fabs(foot - *lineFoot) > halfFont) {
            bar(minX, maxX, lowest);
            lineFoot.reset();
        }
        if (!lineFoot) {
            lineFoot = foot;
            minX = left;
            maxX = rightX;
            lowest = foot;
        } else {
            minX = std::min(minX, left);
            maxX = std::max(maxX, rightX);
            lowest = std::min(lowest, foot);
        }
    }
    // The last line has no following jump to close it; an empty range draws nothing.
    if (lineFoot) bar(minX, maxX, lowest);
}

void RichText::OnFrame() {
    if (imageDirty) PlaceImages();
}

void RichText::PlaceImages() {
    imageDirty = false;
    // The loop indexes the pool by icon, so it must hold an image for each one first.
    FitImagePool(imagePool, *this, icons.size(), false);
    for (std::size_t i = 0; i < icons.size(); ++i) {
        engine::Image* image = imagePool[i].get();
        const IconInfo& icon = icons[i];
        engine::Sprite* sprite = icon.name.empty() ? nullptr : FindSprite(icon.name);
        image->setSprite(sprite);
        // A named icon without a sprite is hidden though its spaces remain; a bar is still and
        // shows as plain colour.
        image->setEnabled(sprite != nullptr || icon.still);
        image->setColor(icon.color);
        if (auto* rt = dynamic_cast<engine::RectTransform*>(image->transform())) {
            rt->setAnchoredPosition(icon.position);
            rt->sizeDelta = icon.size;
        }
    }
}

void RichText::HandleClick(engine::PointerEventData& data) {
    engine::RectTransform* rt = rectTransform();
    if (!rt) return;
    auto local = engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, data.position,
                                                                                  data.pressEventCamera());
    if (!local) return;
    // Searched from the back, so where areas overlap the one added last takes the click, and
    // underlines come before icons.
    for (std::size_t k = eventList.size(); k-- > 0;) {
        if (!eventList[k].rect.Contains(*local)) continue;
        Event e = eventList[k];  // a callback may change the text
        // The list is copied as well, because a callback may add or remove listeners while the
        // loop runs.
        auto callbacks = clickHandler;
        for (auto& cb : callbacks) cb(e.name, e.args);
        return;
    }
}

}  // namespace jex
