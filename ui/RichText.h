#pragma once
// A text with inline icons, text effects and clickable parts, for object templates (nothing of the
// system calls it and scripts do not reach it).
//
//   <icon name=coin w=1 h=1 event=buy args=7/>        an icon: spaces in the text, with a child
//                                                     image over them; a click reports buy, 7
//   <material=shadow c=#000000 x=1 y=-1>...</material>     also outline (same attributes),
//   <material=gradient from=#fff to=#000 x=0 y=-1>   gradient and underline (c, h, event, args)
//
// Icon sprites come from the element's own list (AddSprite, the template's inspectorSpriteList),
// else from the bundle atlasitem.u3d. The layout and effects are made when the mesh is rebuilt; the
// images are placed in the next frame step. Positions count characters (Unicode code points).
#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/EventHandlers.h"
#include "platform/engine/Image.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "ui/TextInterpreter.h"

namespace jex {

struct SpriteName {
    std::string name;
    engine::Ref<engine::Sprite> sprite;
};

// An icon, or an underline's bar (no name, still).
struct IconInfo {
    std::string name;
    bool still = false;  // shown even without a sprite
    engine::Color color = engine::Color::white();
    engine::Vector2 position{};  // the centre, measured from the rectangle's centre
    engine::Vector2 size{};
    int vertice = 0;  // the first vertex of the icon's spaces
    int vlength = 0;  // the vertices of those spaces
    std::string e, args;
};

class RichText : public engine::Text, public engine::IPointerClickHandler {
    JEX_COMPONENT(RichText)
  public:
    using ClickCallback = std::function<void(const std::string& eventName, const std::string& args)>;
    struct Event {
        engine::Rect rect;  // in the element's local space
        std::string name, args;
    };

    static constexpr const char* kAtlasBundle = "atlasitem.u3d";
    static constexpr char ReplaceChar = ' ';
    // Texts are refused past these: a longer source, or one whose icons stand for more spaces.
    static constexpr std::size_t kMaxTextBytes = 16384;
    static constexpr std::size_t kMaxLaidOutBytes = 65536;
    // An icon's side is at most this (units), however its sprite and factors scale it.
    static constexpr float kMaxIconSide = 1024;

    RichText();

    // Replaces the icon tags by spaces (throws std::length_error past the limits, keeping the
    // present text).
    void setText(std::string t) override;
    void AddSprite(const std::string& name, engine::Sprite* sprite);
    void ClearSprite();
    void AddListener(ClickCallback callback);
    void RemoveAllListeners();
    void SetImageDirty() { imageDirty = true; }
    void HandleClick(engine::PointerEventData& data) override;

    const std::vector<IconInfo>& iconInfos() const { return icons; }
    const std::vector<Event>& events() const { return eventList; }
    const std::vector<engine::Ref<engine::Image>>& images() const { return imagePool; }
    // The text as last laid out: with the line breaks put before icons that did not fit.
    const std::string& laidOutText() const { return layoutText_; }

    std::vector<SpriteName> inspectorSpriteList;

  protected:
    void OnEnable() override;
    void OnFrame() override;
    void OnDestroy() override;
    void OnPopulateMesh(engine::VertexHelper& vh) override;

  private:
    engine::Sprite* FindSprite(const std::string& name) const;
    void PlaceImages();
    void Underline(const TextTag& tag, std::vector<engine::UIVertex>& verts, engine::Vector2 correction);

    TextInterpreter textInterpreter;
    std::vector<ClickCallback> clickHandler;
    std::unordered_map<std::string, engine::Ref<engine::Sprite>> spriteList;
    std::vector<engine::Ref<engine::Image>> imagePool;
    std::vector<IconInfo> textIcons_;  // as the text's write found them
    std::vector<IconInfo> icons;       // of the present layout
    bool imageDirty = false;
    std::vector<Event> eventList;
    std::string layoutText_;
};

}  // namespace jex
