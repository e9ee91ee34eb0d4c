#pragma once
// The UI toolkit's text layout with its built-in font, whose metric is fixed so that layouts can
// be asserted exactly: every character advances by half the font size, a line is 1.25 times the
// font size high (times the line spacing), and a glyph's box is font size high, centred in its
// line. The output has four vertices per character of the text, in character order (upper left,
// upper right, lower right, lower left), rich-text tag characters and line breaks included, and one
// quad more at the end. Spaces, line breaks, tag characters and the last quad are empty quads at
// the pen's place on the baseline, with texture coordinate (0, 0).
//
// Rich text: <b>, <i>, <color=#rrggbb[aa]> or a colour name, <size=N>, <material=...> (any value)
// with their closing tags, and <quad size=S width=W .../>, which reserves a box S high and S * W
// wide on the baseline, drawn by the quad of the tag's first character (S written as "50%" is half
// the font size, W as "150%" is 1.5). A carriage return takes no room. Characters are Unicode code
// points of UTF-8 text.
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/TextAnchor.h"
#include "platform/engine/UIVertex.h"

namespace engine {

struct TextGenerationSettings {
    int fontSize = 14;
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wrap = true;  // break lines at the rectangle's width (at spaces, else inside a word)
    Rect rect{};       // the rectangle laid out in, in the text's local space
    Color color = Color::white();
};

class TextGenerator {
  public:
    static float Advance(int fontSize) { return static_cast<float>(fontSize) * 0.5f; }
    static float LineHeight(int fontSize, float lineSpacing) {
        return static_cast<float>(fontSize) * 1.25f * lineSpacing;
    }

    static std::vector<UIVertex> Populate(const std::string& text, const TextGenerationSettings& settings);
    // The size the text takes: the widest line, and the lines' height, with the settings' wrapping.
    static Vector2 PreferredSize(const std::string& text, const TextGenerationSettings& settings);
    // The number of characters, as the vertices count them (tags included).
    static int CharacterCount(const std::string& text);
    // The byte offset of each character.
    static std::vector<std::size_t> CharacterStarts(const std::string& text);
};

}  // namespace engine
