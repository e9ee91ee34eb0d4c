/*
 * Lays out UTF-8 text in two passes shared by measuring and drawing: the text becomes one item per
 * character, with its kind, size, colour and advance, and the items are then cut into lines. An
 * item's index is also its character's index and its quad's place in the output, so tag characters
 * and line breaks keep an item of no width instead of being dropped. Tags act on a stack of styles
 * only while the items are built; the later steps read the items alone. PreferredSize adds up the
 * lines, and Populate places them by the alignment.
 */
#include "platform/engine/TextGenerator.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

namespace engine {

namespace {

// Tag also marks a carriage return, which likewise keeps its quad but takes no room. QuadBox is
// the first character of a quad tag, the one that carries the box.
enum class Kind { Glyph, Space, Newline, Tag, QuadBox };

struct Item {
    Kind kind = Kind::Glyph;
    int size = 14;  // font size in effect
    Color color;    // colour in effect
    float advance = 0;
    float boxHeight = 0;  // a quad tag's box
};

// The code points' byte offsets of UTF-8 text (a malformed byte counts as one character).
std::vector<std::size_t> CodePoints(std::string_view s) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < s.size();) {
        out.push_back(i);
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the length: 0xC3 starts two bytes, 0xE2 three. A stray
        // continuation byte matches none of the patterns and stands as one character.
        std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
        std::size_t next = i + 1;
        // Stops at the first byte that is no continuation, so a sequence cut short does not
        // swallow the character after it.
        while (next < s.size() && next < i + n && (static_cast<unsigned char>(s[next]) & 0xC0) == 0x80)
            ++next;
        i = next;
    }
    return out;
}

// Takes a listed name, in lower case only, or # with six or eight hex digits; anything else gives
// no colour, and the tag then stays visible text.
std::optional<Color> ParseColor(std::string_view v) {
    static const std::map<std::string_view, Color> names = {
        {"black", {0, 0, 0, 1}},         {"white", {1, 1, 1, 1}},      {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},      {"blue", {0, 0, 1, 1}},       {"yellow", {1, 1, 0, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.647f, 0, 1}}};
    if (auto it = names.find(v); it != names.end()) return it->second;
    if (v.size() != 7 && v.size() != 9) return std::nullopt;
    if (v[0] != '#') return std::nullopt;
    float c[4] = {0, 0, 0, 1};
    // Two digits a channel: "#ff8000" gives 1, 128 / 255 (about 0.502) and 0, and alpha keeps its
    // 1 because the loop ends after three pairs.
    for (std::size_t k = 0; k * 2 + 1 < v.size(); ++k) {
        int value = 0;
        for (char ch : v.substr(1 + k * 2, 2)) {
            int d = ch >= '0' && ch <= '9'   ? ch - '0'
                    : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                    : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                             : -1;
            if (d < 0) return std::nullopt;
            value = value * 16 + d;
        }
        c[k] = static_cast<float>(value) / 255.0f;
    }
    return Color{c[0], c[1], c[2], c[3]};
}

// Reads unsigned decimals only. A scale of 0 means no point has been seen yet, so a second point,
// a sign or a blank makes the whole value invalid. For "12.5" the digits build 12, then the 5 is
// added at a scale of 0.1.
std::optional<float> Number(std::string_view v) {
    if (v.empty()) return std::nullopt;
    float out = 0, scale = 0;
    for (char ch : v) {
        if (ch == '.' && scale == 0) {
            scale = 1;
        } else if (ch >= '0' && ch <= '9') {
            if (scale > 0) {
                scale /= 10;
                out += static_cast<float>(ch - '0') * scale;
            } else {
                out = out * 10 + static_cast<float>(ch - '0');
            }
        } else {
            return std::nullopt;
        }
    }
    return out;
}

// The value of attr=... inside a quad tag; a value written with "%" is that share of whole.
std::optional<float> Attribute(std::string_view tag, std::string_view attr, float whole) {
    // The leading space keeps the name from matching the tail of a longer attribute name.
    std::string key = " " + std::string(attr) + "=";
    auto at = tag.find(key);
    if (at == std::string_view::npos) return std::nullopt;
    auto start = at + key.size();
    auto end = tag.find_first_of(" />", start);
    std::string_view v = tag.substr(start, end - start);
    if (!v.empty() && v.back() == '%') {
        auto share = Number(v.substr(0, v.size() - 1));
        if (!share) return std::nullopt;
        return *share / 100 * whole;
    }
    return Number(v);
}

// The styles open at the current character. Both stacks start with the settings' own value and
// keep it at the bottom, so back() is valid at every step; bold, italic and material need only a
// depth, since the layout does not depend on them.
struct Style {
    std::vector<int> sizes;
    std::vector<Color> colors;
    int depthB = 0, depthI = 0, depthMaterial = 0;
};

enum class TagEffect { None, Quad };

// Applies the tag at the start of s (which begins with '<') to style; its length, or 0 when it is no tag.
std::size_t ReadTag(std::string_view s, Style& style, TagEffect& effect, float& quadSize, float& quadWidth) {
    // Without a closing bracket the '<' is ordinary text. The refusals below also return 0 before
    // touching the style, so a refused tag leaves no trace in it.
    auto close = s.find('>');
    if (close == std::string_view::npos) return 0;
    std::string_view tag = s.substr(0, close + 1);
    effect = TagEffect::None;
    auto valueOf = [&](std::string_view name) -> std::optional<std::string_view> {
        std::string head = "<" + std::string(name) + "=";
        if (tag.substr(0, head.size()) != head) return std::nullopt;
        return tag.substr(head.size(), tag.size() - head.size() - 1);
    };
    if (tag == "<b>") return ++style.depthB, tag.size();
    if (tag == "<i>") return ++style.depthI, tag.size();
    // A closing tag with nothing open is not a tag: its characters are laid out as text.
    if (tag == "</b>") return style.depthB > 0 ? (--style.depthB, tag.size()) : 0;
    if (tag == "</i>") return style.depthI > 0 ? (--style.depthI, tag.size()) : 0;
    // The last entry belongs to the settings and must not be popped.
    if (tag == "</size>") return style.sizes.size() > 1 ? (style.sizes.pop_back(), tag.size()) : 0;
    if (tag == "</color>") return style.colors.size() > 1 ? (style.colors.pop_back(), tag.size()) : 0;
    if (tag == "</material>") return style.depthMaterial > 0 ? (--style.depthMaterial, tag.size()) : 0;
    if (auto v = valueOf("size")) {
        auto n = Number(*v);
        if (!n) return 0;
        style.sizes.push_back(static_cast<int>(*n));
        return tag.size();
    }
    if (auto v = valueOf("color")) {
        auto c = ParseColor(*v);
        if (!c) return 0;
        style.colors.push_back(*c);
        return tag.size();
    }
    // A material tag takes any value (and attributes after it): what it names is for the text's
    // own effects to read; the layout only passes it by.
    if (auto v = valueOf("material")) {
        if (v->empty()) return 0;
        ++style.depthMaterial;
        return tag.size();
    }
    if (tag.substr(0, 6) == "<quad " && tag.size() >= 8 && tag.substr(tag.size() - 2) == "/>") {
        // Shares are taken from the font size in effect: at size 20, size=50% width=150% gives a
        // height of 10 and a factor of 1.5, so the box advances the pen by 15. A missing or
        // unreadable value falls back to the font size, or to 1 for the width.
        float fontSize = static_cast<float>(style.sizes.back());
        quadSize = Attribute(tag, "size", fontSize).value_or(fontSize);
        quadWidth = Attribute(tag, "width", 1).value_or(1);
        effect = TagEffect::Quad;
        return tag.size();
    }
    return 0;
}

std::vector<Item> Items(const std::string& text, const TextGenerationSettings& st) {
    auto starts = CodePoints(text);
    std::vector<Item> items(starts.size());
    Style style;
    style.sizes.push_back(st.fontSize);
    style.colors.push_back(st.color);
    std::size_t tagEnd = 0;  // bytes before this belong to the tag being read
    for (std::size_t i = 0; i < starts.size(); ++i) {
        std::size_t at = starts[i];
        Item& it = items[i];
        // The rest of a tag already read. These items have no advance and do not count towards the
        // line's size, but they keep the indices in step.
        if (at < tagEnd) {
            it = {Kind::Tag, style.sizes.back(), style.colors.back(), 0, 0};
            continue;
        }
        if (st.richText && text[at] == '<') {
            TagEffect effect;
            float qs = 0, qw = 0;
            // The tag's first character takes the style from before the tag, while ReadTag changes
            // the current one for what follows.
            Style before = style;
            if (std::size_t n = ReadTag(std::string_view(text).substr(at), style, effect, qs, qw)) {
                tagEnd = at + n;
                if (effect == TagEffect::Quad)
                    it = {Kind::QuadBox, before.sizes.back(), before.colors.back(), qs * qw, qs};
                else
                    it = {Kind::Tag, before.sizes.back(), before.colors.back(), 0, 0};
                continue;
            }
        }
        int size = style.sizes.back();
        if (text[at] == '\r') {  // a carriage return only ever comes before a line feed: no room
            it = {Kind::Tag, size, style.colors.back(), 0, 0};
            continue;
        }
        Kind k = text[at] == '\n' ? Kind::Newline : text[at] == ' ' ? Kind::Space : Kind::Glyph;
        // Here a space advances like a glyph; it is told apart only so that lines can break after
        // it and leave it out of their width.
        it = {k, size, style.colors.back(), k == Kind::Newline ? 0 : TextGenerator::Advance(size), 0};
    }
    return items;
}

struct Line {
    std::size_t first = 0, end = 0;  // items [first, end)
    float width = 0;
    int size = 0;  // the greatest font size on it
    float height = 0;
};

// Greedy wrapping: items are added until a visible one would pass the rectangle's width. The lines
// cover all items in order without gaps, because each starts where the one before ended.
std::vector<Line> Lines(const std::vector<Item>& items, const TextGenerationSettings& st) {
    std::vector<Line> lines;
    Line cur;
    cur.size = st.fontSize;
    // A rectangle with no width turns wrapping off; otherwise nearly every character would get its
    // own line.
    bool wrap = st.wrap && st.rect.width > 0;
    std::size_t lastSpace = SIZE_MAX;  // index of the last space on the current line
    // Closes the current line before item end and starts the next there. Width and size are
    // measured again from the items, since a break at a space hands part of what was already
    // passed to the next line.
    auto finish = [&](std::size_t end) {
        cur.end = end;
        cur.width = 0;
        cur.size = 0;
        for (std::size_t j = cur.first; j < end; ++j) {
            cur.width += items[j].advance;
            if (items[j].kind != Kind::Tag) cur.size = std::max(cur.size, items[j].size);
        }
        // A line without items, or with tags only, still needs a height. A blank line ended by a
        // line feed takes the size in effect at that line feed.
        if (cur.size == 0) cur.size = st.fontSize;
        // Spaces where the line breaks take no room in its alignment.
        for (std::size_t j = end;
             j > cur.first && items[j - 1].kind != Kind::Glyph && items[j - 1].kind != Kind::QuadBox; --j)
            cur.width -= items[j - 1].advance;
        lines.push_back(cur);
        cur = Line{};
        cur.first = end;
        lastSpace = SIZE_MAX;
    };
    float width = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.kind == Kind::Newline) {
            finish(i + 1);
            width = 0;
            continue;
        }
        if (it.kind == Kind::Space) lastSpace = i;
        bool visible = it.kind == Kind::Glyph || it.kind == Kind::QuadBox;
        // Spaces and tags cannot force a break, so spaces may hang over the edge. The test on i
        // keeps an item wider than the rectangle from leaving an empty line before it.
        if (wrap && visible && width + it.advance > st.rect.width && i > cur.first) {
            // Breaks after the last space, or inside the word when the line has none. With
            // advances of 10 and a width of 40, "ab cd" overflows at d: the first line ends after
            // the space with an aligned width of 20, and c moves down.
            std::size_t breakAt = lastSpace != SIZE_MAX ? lastSpace + 1 : i;
            finish(breakAt);
            width = 0;
            // The items carried over already fill part of the new line; without this sum it would
            // be wrapped too late.
            for (std::size_t j = breakAt; j < i; ++j) width += items[j].advance;
        }
        width += it.advance;
    }
    // Runs even with no items left, so there is at least one line: empty text has the height of
    // one, and text ending in a line feed has an empty line after it.
    finish(items.size());
    for (auto& l : lines) l.height = TextGenerator::LineHeight(l.size, st.lineSpacing);
    return lines;
}

// Column and Row rely on the order of TextAnchor, three columns to a row: MiddleRight is 5, so
// column 2 and row 1.
int Column(TextAnchor a) {
    return static_cast<int>(a) % 3;
}
int Row(TextAnchor a) {
    return static_cast<int>(a) / 3;
}

}  // namespace

int TextGenerator::CharacterCount(const std::string& text) {
    return static_cast<int>(CodePoints(text).size());
}

std::vector<std::size_t> TextGenerator::CharacterStarts(const std::string& text) {
    return CodePoints(text);
}

Vector2 TextGenerator::PreferredSize(const std::string& text, const TextGenerationSettings& settings) {
    auto items = Items(text, settings);
    Vector2 out{};
    for (auto& l : Lines(items, settings)) {
        out.x = std::max(out.x, l.width);
        out.y += l.height;
    }
    return out;
}

std::vector<UIVertex> TextGenerator::Populate(const std::string& text, const TextGenerationSettings& st) {
    auto items = Items(text, st);
    auto lines = Lines(items, st);
    float total = 0;
    for (auto& l : lines) total += l.height;
    const Rect& r = st.rect;
    // y grows upward and r.y is the bottom edge. The block of lines is hung from its top, which
    // may lie outside the rectangle when the text is taller.
    float top = Row(st.alignment) == 0   ? r.y + r.height
                : Row(st.alignment) == 1 ? r.y + r.height / 2 + total / 2
                                         : r.y + total;
    std::vector<UIVertex> out;
    out.reserve((items.size() + 1) * 4);
    auto empty = [&](float x, float y, Color c) {
        for (int k = 0; k < 4; ++k) out.push_back({{x, y, 0}, c, {0, 0}});
    };
    float x = r.x, baseline = top;
    for (auto& l : lines) {
        float lineSize = static_cast<float>(l.size);
        // Centres the line's greatest size in its height: at size 20 and spacing 1 the line is 25
        // high and the baseline lies 22.5 below its top. Smaller characters stand on that same
        // baseline.
        baseline = top - l.height + (l.height - lineSize) / 2;
        int col = Column(st.alignment);
        // Uses the width without trailing spaces, so in right-aligned text those spaces run past
        // the edge and the last glyph touches it.
        x = col == 0 ? r.x : col == 1 ? r.x + r.width / 2 - l.width / 2 : r.x + r.width - l.width;
        for (std::size_t i = l.first; i < l.end; ++i) {
            const Item& it = items[i];
            float h = it.kind == Kind::QuadBox ? it.boxHeight : static_cast<float>(it.size);
            if (it.kind == Kind::Glyph || it.kind == Kind::QuadBox) {
                float x1 = x + it.advance, y1 = baseline + h;
                out.push_back({{x, y1, 0}, it.color, {0, 1}});
                out.push_back({{x1, y1, 0}, it.color, {1, 1}});
                out.push_back({{x1, baseline, 0}, it.color, {1, 0}});
                out.push_back({{x, baseline, 0}, it.color, {0, 0}});
            } else {
                empty(x, baseline, it.color);
            }
            x += it.advance;
        }
        top -= l.height;
    }
    // x and baseline still hold the pen's place after the last character, which is where the extra
    // quad belongs.
    empty(x, baseline, st.color);
    return out;
}

}  // namespace engine
