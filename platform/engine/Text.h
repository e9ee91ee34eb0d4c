#pragma once
// A text: a graphic laid out by the built-in font of TextGenerator.h over its rectangle. Its mesh
// holds four vertices per character (the generator's output without its last quad).
#include <string>
#include <vector>

#include "platform/engine/Graphic.h"
#include "platform/engine/TextAnchor.h"
#include "platform/engine/TextGenerator.h"

namespace engine {

enum class HorizontalWrapMode { Wrap, Overflow };

class Text : public Graphic {
    JEX_COMPONENT(Text)
  public:
    virtual std::string text() const { return text_; }
    virtual void setText(std::string t);
    int fontSize() const { return fontSize_; }
    void setFontSize(int s);
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float s);
    TextAnchor alignment() const { return alignment_; }
    void setAlignment(TextAnchor a);
    bool supportRichText() const { return richText_; }
    void setSupportRichText(bool on);
    HorizontalWrapMode horizontalOverflow() const { return wrap_; }
    void setHorizontalOverflow(HorizontalWrapMode m);

    // Generated positions per unit of the text's local space: the built-in font is laid out in
    // local units whatever the canvas's scale.
    float pixelsPerUnit() const { return 1; }

    // The settings the mesh is made with, for a rectangle of the given size placed by the pivot.
    TextGenerationSettings GetGenerationSettings(Vector2 extents) const;
    // The generator's output for the present rectangle (with its last quad).
    std::vector<UIVertex> GenerateVertices() const;
    // The widest line without wrapping, and the height at the present width.
    float preferredWidth() const;
    float preferredHeight() const;

  protected:
    void OnPopulateMesh(VertexHelper& vh) override;

  private:
    std::string text_;
    int fontSize_ = 14;
    float lineSpacing_ = 1;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
    HorizontalWrapMode wrap_ = HorizontalWrapMode::Wrap;
};

}  // namespace engine
