/*
 * Scans rich text for material tags in one pass and turns each matched pair into a TextTag with
 * its effect, attributes and character range. Parse finds the tags and keeps the open ones on a
 * stack; Opening reads the name of a tag and hands the rest to Attributes, whose colours and
 * numbers go through ParseHtmlColor and Decimal. A colour or number that cannot be read leaves the
 * default in place.
 */
#include "ui/TextInterpreter.h"

#include <charconv>
#include <cmath>
#include <map>

#include "platform/engine/TextGenerator.h"

namespace jex {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsWord(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

int HexDigit(char ch) {
    return ch >= '0' && ch <= '9'   ? ch - '0'
           : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
           : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                    : -1;
}

// Reads one opening tag. An unknown name still gives a TextTag, of type None, because Parse must
// push something for the matching closing tag to pop; otherwise that closing tag would end an
// outer effect.
TextTag Opening(std::string_view tag) {
    // "<material=([^>\s]+)([^>]*)>"
    TextTag t;
    constexpr std::string_view head = "<material=";
    if (tag.substr(0, head.size()) != head) return t;
    // The extra 1 drops the final '>'. Parse passes tags that end in one, so the length cannot
    // fall below zero once the head has matched.
    std::string_view body = tag.substr(head.size(), tag.size() - head.size() - 1);
    std::size_t nameEnd = 0;
    while (nameEnd < body.size() && !IsSpace(body[nameEnd])) ++nameEnd;
    std::string_view name = body.substr(0, nameEnd);
    if (name == "shadow") {
        t.type = TagType::Shadow;
    } else if (name == "outline") {
        t.type = TagType::Outline;
    } else if (name == "gradient") {
        t.type = TagType::Gradient;
        t.x = 0;
    } else if (name == "underline") {
        t.type = TagType::Underline;
        t.c = engine::Color::white();
    } else {
        return t;
    }
    // Pairs are applied in order, so the last of a repeated key wins: "c=red c=blue" gives blue.
    // Unknown keys are ignored.
    for (auto [key, value] : TextInterpreter::Attributes(body.substr(nameEnd))) {
        auto color = [&](engine::Color& out) {
            if (auto c = TextInterpreter::ParseHtmlColor(value)) out = *c;
        };
        auto number = [&](float& out) {
            if (auto n = TextInterpreter::Decimal(value)) out = *n;
        };
        if (key == "c")
            color(t.c);
        else if (key == "from")
            color(t.from);
        else if (key == "to")
            color(t.to);
        else if (key == "x")
            number(t.x);
        else if (key == "y")
            number(t.y);
        else if (key == "h")
            number(t.h);
        else if (key == "event")
            t.event = std::string(value);
        else if (key == "args")
            t.args = std::string(value);
    }
    return t;
}

}  // namespace

std::optional<float> TextInterpreter::Decimal(std::string_view v) {
    // std::from_chars accepts a leading minus but no plus, so "+1.5" would fail without this.
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    float out = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    // The whole value must be used up, so "1.5px" is refused and not read as 1.5. The finite test
    // is needed because std::from_chars also accepts "inf" and "nan".
    if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(out)) return std::nullopt;
    return out;
}

std::vector<std::pair<std::string_view, std::string_view>> TextInterpreter::Attributes(std::string_view s) {
    std::vector<std::pair<std::string_view, std::string_view>> out;
    std::size_t p = 0;
    while (p < s.size()) {
        std::size_t eq = s.find('=', p);
        if (eq == std::string_view::npos) break;
        // The key is found by walking back from the '=' over word characters, but not past p,
        // where the previous value ended. " c=red x=2" gives (c, red) and (x, 2).
        std::size_t k = eq;
        while (k > p && IsWord(s[k - 1])) --k;
        std::size_t e = eq + 1;
        while (e < s.size() && !IsSpace(s[e])) ++e;
        // An '=' without a key or a value is passed over: in "a= b=1" only (b, 1) is returned.
        // Moving p beyond the '=' keeps the loop advancing.
        if (k == eq || e == eq + 1) {
            p = eq + 1;
            continue;
        }
        out.emplace_back(s.substr(k, eq - k), s.substr(eq + 1, e - eq - 1));
        p = e;
    }
    return out;
}

std::optional<engine::Color> TextInterpreter::ParseHtmlColor(std::string_view v) {
    static const std::map<std::string_view, engine::Color> names = {
        {"red", {1, 0, 0, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"blue", {0, 0, 1, 1}},
        {"darkblue", {0, 0, 0.627f, 1}},
        {"lightblue", {0.678f, 0.847f, 0.902f, 1}},
        {"purple", {0.502f, 0, 0.502f, 1}},
        {"yellow", {1, 1, 0, 1}},
        {"lime", {0, 1, 0, 1}},
        {"fuchsia", {1, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},
        {"silver", {0.753f, 0.753f, 0.753f, 1}},
        {"grey", {0.502f, 0.502f, 0.502f, 1}},
        {"black", {0, 0, 0, 1}},
        {"orange", {1, 0.647f, 0, 1}},
        {"brown", {0.647f, 0.165f, 0.165f, 1}},
        {"maroon", {0.502f, 0, 0, 1}},
        {"green", {0, 0.502f, 0, 1}},
        {"olive", {0.502f, 0.502f, 0, 1}},
        {"navy", {0, 0, 0.502f, 1}},
        {"teal", {0, 0.502f, 0.502f, 1}},
        {"aqua", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}}};
    // Names match in lower case only, while hex digits may be in either case.
    if (auto it = names.find(v); it != names.end()) return it->second;
    if (v.empty() || v[0] != '#') return std::nullopt;
    std::string_view hex = v.substr(1);
    // Alpha starts at 1, so the forms with three or six digits are opaque.
    float c[4] = {0, 0, 0, 1};
    if (hex.size() == 3 || hex.size() == 4) {
        for (std::size_t k = 0; k < hex.size(); ++k) {
            int d = HexDigit(hex[k]);
            if (d < 0) return std::nullopt;
            // Multiplying by 17 doubles the digit: 8 becomes 136, the same as hex 88, and f
            // becomes 255.
            c[k] = static_cast<float>(d * 17) / 255.0f;
        }
    } else if (hex.size() == 6 || hex.size() == 8) {
        for (std::size_t k = 0; k * 2 < hex.size(); ++k) {
            int hi = HexDigit(hex[k * 2]), lo = HexDigit(hex[k * 2 + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
    } else {
        return std::nullopt;
    }
    return engine::Color{c[0], c[1], c[2], c[3]};
}

std::vector<TextTag> TextInterpreter::Parse(std::string_view text) const {
    std::vector<TextTag> out, open;
    std::size_t counted = 0;  // characters are counted up to this byte
    int chars = 0;
    // Counts just the bytes added since the last call, so no part of the text is counted twice.
    // Calls must come with byte offsets that do not decrease.
    auto charAt = [&](std::size_t byte) {
        chars += engine::TextGenerator::CharacterCount(std::string(text.substr(counted, byte - counted)));
        counted = byte;
        return chars;
    };
    // "</*material[^>]*>"
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        std::size_t p = at + 1;
        while (p < text.size() && text[p] == '/') ++p;
        if (text.substr(p, 8) != "material") continue;
        std::size_t close = text.find('>', p + 8);
        // With no '>' left in the text, no later tag can be complete either.
        if (close == std::string_view::npos) break;
        std::string_view tag = text.substr(at, close + 1 - at);
        if (p > at + 1) {
            // A closing tag with nothing open is ignored.
            if (open.empty()) continue;
            TextTag t = std::move(open.back());
            open.pop_back();
            // In "a<material=shadow>bc</material>" the opening tag takes characters 1 to 17, so
            // start is 18; the closing tag begins at 20, so end is 19. An empty pair gets an end
            // one below its start and is dropped by the next test.
            t.end = charAt(at) - 1;
            if (t.end >= t.start) out.push_back(std::move(t));
        } else {
            TextTag t = Opening(tag);
            t.start = charAt(close + 1);
            open.push_back(std::move(t));
        }
        // The search resumes after the '>', so a '<' inside the attributes does not begin another
        // tag.
        at = close;
    }
    return out;
}

}  // namespace jex
