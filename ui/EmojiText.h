#pragma once
// A text that shows sprites and clickable links inside its lines. Scripts write two kinds of markup
// into `text`:
//
//   <quad name=smile size=24 width=1.5/>   a box 24 high and 36 wide on the line, showing the
//                                          sprite "smile" of the bundle atlasitem.u3d
//   <a href=u1>there</a>                   "there", drawn as text; a click on it calls onClick("u1")
//
// The link tags are taken out of the text before it is laid out (reading `text` gives what is
// drawn); the sprite tags stay and the generator reserves their boxes. The glyph of each sprite
// tag's box is hidden, and a pool of child images is placed over the boxes in the frame step after
// each rebuild. Links are measured on the mesh, one box per line they cover.
//
// Positions count characters (Unicode code points), as the generator's vertices do: four vertices
// a character, tags included.
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/EventHandlers.h"
#include "platform/engine/Image.h"
#include "platform/engine/Text.h"

namespace jex {

// One sprite tag of the drawn text.
struct SpriteTagInfo {
    std::string name;
    int index = 0;           // of the tag's first character
    engine::Vector2 size{};  // (size x width, size)
    int Length = 0;          // the tag's length in characters
    // The centre of the tag's box measured from the rectangle's centre: the anchored position of
    // its image, set when the mesh is built.
    engine::Vector2 position{};
};

class EmojiText : public engine::Text, public engine::IPointerClickHandler {
    JEX_COMPONENT(EmojiText)
  public:
    struct HrefInfo {
        int startIndex = 0;               // 4 x the index of the link text's first character
        int endIndex = 0;                 // 4 x the index of the first character after it, - 1
        std::string name;                 // the href value
        std::vector<engine::Rect> boxes;  // in the text's local space, one per line
    };

    // Where the sprites of sprite tags come from.
    static constexpr const char* kAtlasBundle = "atlasitem.u3d";
    // A longer text is refused: markup comes from scripts, often from what players typed, and the
    // images (one per sprite tag) and the mesh grow with it.
    static constexpr std::size_t kMaxTextBytes = 16384;

    // Called with the value of the link clicked; nothing is called while it is empty. Scripts set
    // it with their receiver (EmojiText_lua.cpp).
    std::function<void(const std::string& value)> onClick;

    // The drawn text: the source without its link tags.
    std::string text() const override { return m_outputText; }
    // Sets the source text (nothing when it is the present one); throws std::length_error past
    // kMaxTextBytes, leaving the present text.
    void setText(std::string t) override;
    // Re-reads the links and sprite tags of the source text and has the mesh rebuilt.
    void SetVerticesDirty() override;
    // Calls onClick with the first link whose box holds the pointer.
    void HandleClick(engine::PointerEventData& data) override;

    const std::string& sourceText() const { return m_srcText; }
    const std::vector<HrefInfo>& hrefInfos() const { return m_HrefInfos; }
    const std::vector<SpriteTagInfo>& spriteTags() const { return listTagInfo; }
    // The pool of child images (destroyed ones are dropped at the next refresh).
    const std::vector<engine::Ref<engine::Image>>& images() const { return imagePool; }

  protected:
    void OnEnable() override;
    void OnFrame() override;
    void OnPopulateMesh(engine::VertexHelper& vh) override;

  private:
    // The source with every link tag replaced by its text; fills m_HrefInfos.
    std::string GetOutputText(const std::string& src);
    void ReadSpriteTags();
    void PlaceImages(const std::vector<engine::UIVertex>& verts);
    void MeasureLinks(const std::vector<engine::UIVertex>& verts);
    void RefreshImages();

    // Shared by every instance while it builds an output text: one build runs to its end at a time.
    static inline std::string s_TextBuilder;

    std::vector<HrefInfo> m_HrefInfos;
    bool m_isImageDirty = false;
    std::vector<engine::Ref<engine::Image>> imagePool;
    std::string m_srcText;
    std::string m_outputText;
    std::vector<SpriteTagInfo> listTagInfo;
    std::array<engine::UIVertex, 4> m_TempVerts{};
};

}  // namespace jex
