#pragma once
// The UI toolkit's own bookkeeping (engine sources only): the live canvases and graphics, the
// frame's layout and draw steps, and the order in which graphics are drawn and hit.
#include <vector>

namespace engine {

class Canvas;
class Graphic;

struct UIRegistry {
    static void Add(Canvas* c);
    static void Remove(Canvas* c);
    static void Add(Graphic* g);
    static void Remove(Graphic* g);

    struct Placed {
        Graphic* graphic;
        Canvas* root;
    };
    // The drawn graphics, back to front: root canvases by kind (camera canvases by their camera's
    // depth, overlay ones over all of them), then by sorting order, then in creation order; within
    // one, the tree in depth-first order (later children over earlier ones).
    static std::vector<Placed> DrawOrder();
    // Lays out the root canvases and the rectangles below them, and rebuilds dirty graphics.
    static void Layout();
};

}  // namespace engine
