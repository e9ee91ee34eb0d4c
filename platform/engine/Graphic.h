#pragma once
// A graphic: a UI object that is drawn from a mesh and can take pointer hits. The mesh is in the
// graphic's local space, rebuilt in the frame's layout step when the graphic is dirty (a change of
// colour, of what it shows, or of its rectangle's size), and drawn in the draw step. A graphic is
// drawn and hit only when it is live under a live canvas and, for a canvas seen through a camera,
// when that camera is live and draws the graphic's layer.
//
//   class Patch : public Graphic {
//       JEX_COMPONENT(Patch)
//     protected:
//       void OnPopulateMesh(VertexHelper& vh) override { ... vh.AddUIVertexQuad(...); }
//   };
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/UIVertex.h"

namespace engine {

class Camera;
class Canvas;
class Material;
class RectTransform;

class Graphic : public Component {
    JEX_COMPONENT(Graphic)
  public:
    Color color() const { return color_; }
    void setColor(Color c);
    // Whether the event system may hit it.
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The nearest live canvas at or above it, or null.
    Canvas* canvas() const;

    // Virtual: a graphic that derives what it shows from its state re-reads it here.
    virtual void SetVerticesDirty();
    void SetLayoutDirty();
    void SetAllDirty();
    bool verticesDirty() const { return verticesDirty_; }

    // The material it is drawn with: its own, or else the UI's default material (the shader
    // "UI/Default"), which every graphic without one shares.
    Material* material() const;
    // Its own material, which it keeps for its life; null goes back to the default.
    void setMaterial(std::shared_ptr<Material> m);
    static Material* defaultGraphicMaterial();
    static constexpr const char* kDefaultShaderName = "UI/Default";

    // The mesh of the last rebuild.
    const UIMesh& mesh() const { return mesh_; }
    // Rebuilds the mesh now when it is dirty (the layout step calls it for every live graphic).
    void Rebuild();

    // A point of the local space moved onto the pixel grid. Our canvases are never pixel-perfect,
    // so the point stays where it is.
    Vector2 PixelAdjustPoint(Vector2 point) const { return point; }

    // Whether it is drawn (and so may be hit) in this state of the scene.
    bool IsDrawn() const;
    // The hit filter that the event system asks last, with the screen point and the camera that
    // shows the graphic (null for screen pixels). Every point of the rectangle by default.
    virtual bool AcceptsHit(Vector2 screenPoint, Camera* eventCamera) const;

  protected:
    // Fills the mesh: by default the rectangle in the graphic's colour.
    virtual void OnPopulateMesh(VertexHelper& vh);
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend void GraphicFields(ComponentType& t);
    Color color_ = Color::white();
    std::shared_ptr<Material> material_;
    bool verticesDirty_ = true;
    UIMesh mesh_;
    Rect builtRect_{};  // the rectangle the mesh was built for
};

}  // namespace engine
