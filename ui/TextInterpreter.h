#pragma once
// The effect tags of a rich text: <material=NAME attr=value ...> ... </material>, NAME one of
// "shadow", "outline", "gradient", "underline" (any other name, "#..." among them, makes no effect).
// Positions count characters (Unicode code points), tags included, as the text generator's
// vertices do.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"

namespace jex {

enum class TagType { None = 0, Shadow = 1, Outline = 2, Gradient = 3, Underline = 4 };

struct TextTag {
    TagType type = TagType::None;
    int start = 0;  // the first enclosed character
    int end = 0;    // the last enclosed character
    // Shadow and Outline: c (black), x (1), y (-1). Gradient: from (white), to (black), x (0),
    // y (-1). Underline: c (white: the text's own colour), h (1.5), event and args (none).
    engine::Color c = engine::Color::black();
    engine::Color from = engine::Color::white();
    engine::Color to = engine::Color::black();
    float x = 1, y = -1, h = 1.5f;
    std::string event, args;
};

class TextInterpreter {
  public:
    // The tags in the order they close (a closing tag closes the most recent open one); a tag
    // that encloses nothing is left out, and so is an unclosed one.
    std::vector<TextTag> Parse(std::string_view text) const;

    // "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" or a colour name ("red", "white", ...).
    static std::optional<engine::Color> ParseHtmlColor(std::string_view v);
    // The pairs of "(\w+)=([^\s]+)" in s, in order.
    static std::vector<std::pair<std::string_view, std::string_view>> Attributes(std::string_view s);
    // A decimal number, or nothing.
    static std::optional<float> Decimal(std::string_view v);
};

}  // namespace jex
