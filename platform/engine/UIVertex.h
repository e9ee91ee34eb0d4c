#pragma once
// The mesh of a UI graphic: vertices (position in the graphic's local space, colour, texture
// coordinate) and triangles as index triples. VertexHelper is what a graphic fills when its mesh
// is rebuilt.
#include <array>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

struct UIVertex {
    Vector3 position{};
    Color color = Color::white();
    Vector2 uv0{};
    friend bool operator==(const UIVertex&, const UIVertex&) = default;
};

struct UIMesh {
    std::vector<UIVertex> vertices;
    std::vector<int> indices;  // three a triangle
};

class VertexHelper {
  public:
    void Clear() { mesh_ = {}; }
    int currentVertCount() const { return static_cast<int>(mesh_.vertices.size()); }
    int currentIndexCount() const { return static_cast<int>(mesh_.indices.size()); }
    void AddVert(const UIVertex& v) { mesh_.vertices.push_back(v); }
    void AddTriangle(int a, int b, int c) { mesh_.indices.insert(mesh_.indices.end(), {a, b, c}); }
    // Four vertices in order round the quad, and its two triangles (0 1 2, 2 3 0).
    void AddUIVertexQuad(const std::array<UIVertex, 4>& quad) {
        int first = currentVertCount();
        for (auto& v : quad) AddVert(v);
        AddTriangle(first, first + 1, first + 2);
        AddTriangle(first + 2, first + 3, first);
    }
    const UIVertex& GetVertex(int i) const { return mesh_.vertices.at(static_cast<std::size_t>(i)); }
    void SetVertex(int i, const UIVertex& v) { mesh_.vertices.at(static_cast<std::size_t>(i)) = v; }
    const UIMesh& mesh() const { return mesh_; }
    UIMesh Take() { return std::move(mesh_); }

  private:
    UIMesh mesh_;
};

}  // namespace engine
