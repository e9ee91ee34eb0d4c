/*
 * Keeps the live canvases and graphics as plain pointers in one static record and runs the frame's
 * UI steps from it. The first Add installs two engine hooks: the Layout one places canvases, fits
 * sizes and rebuilds meshes, and the Draw one walks DrawOrder and fills the list that
 * UIDraw::Items returns. The pointers own nothing, so a canvas or graphic has to be removed before
 * it is destroyed.
 */
#include "platform/engine/UIRegistry.h"

#include <algorithm>
#include <tuple>

#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/ContentSizeFitter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/UIDraw.h"

namespace engine {

namespace {
struct Lists {
    std::vector<Canvas*> canvases;  // live ones; each removes itself when it stops being live
    std::vector<Graphic*> graphics;
    std::vector<DrawnGraphic> drawn;
    bool hooked = false;
};

Lists& L() {
    static Lists l;
    return l;
}

// The engine's reset drops every hook; the next canvas or graphic installs them again.
const bool g_reset = RegisterStaticReset([] { L() = Lists{}; });

void Draw() {
    auto& l = L();
    l.drawn.clear();
    for (auto& [g, root] : UIRegistry::DrawOrder()) {
        DrawnGraphic d{Ref<Graphic>(g), Ref<Canvas>(root), g->mesh(), CanvasGroup::AlphaAt(g->transform())};
        for (auto& v : d.mesh.vertices) {
            v.position = g->transform()->TransformPoint(v.position);
            v.color.a *= d.groupAlpha;
        }
        l.drawn.push_back(std::move(d));
    }
}

// The flag lives in Lists, so a reset clears it together with the lists. Without it, each Add
// would install another pair of hooks and the steps would run several times a frame.
void Hook() {
    auto& l = L();
    if (l.hooked) return;
    l.hooked = true;
    Engine::AddHook(Engine::Stage::Layout, [] { UIRegistry::Layout(); });
    Engine::AddHook(Engine::Stage::Draw, [] { Draw(); });
}

// Back-to-front key of a root canvas.
auto CanvasKey(const Canvas* c) {
    Camera* cam = c->eventCamera();
    // Smaller keys are drawn first: a camera canvas at depth 5 gives (0, 5, ...) and so stays
    // below an overlay canvas at (1, 0, ...), whatever their sorting orders.
    return std::make_tuple(cam ? 0 : 1, cam ? cam->depth : 0.0f, c->sortingOrder,
                           c->sceneObject()->creationSeq());
}

void RefreshTree(Transform* t) {
    if (auto* r = dynamic_cast<RectTransform*>(t)) r->Refresh();
    for (Transform* c : t->children())
        if (c->sceneObject()->activeInHierarchy()) RefreshTree(c);
}
}  // namespace

void UIRegistry::Add(Canvas* c) {
    Hook();
    auto& v = L().canvases;
    if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
}
void UIRegistry::Remove(Canvas* c) {
    std::erase(L().canvases, c);
}
void UIRegistry::Add(Graphic* g) {
    Hook();
    auto& v = L().graphics;
    if (std::find(v.begin(), v.end(), g) == v.end()) v.push_back(g);
}
void UIRegistry::Remove(Graphic* g) {
    std::erase(L().graphics, g);
}

std::vector<UIRegistry::Placed> UIRegistry::DrawOrder() {
    std::vector<Canvas*> roots;
    for (Canvas* c : L().canvases)
        if (c->isLive() && c->isRootCanvas()) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return CanvasKey(a) < CanvasKey(b); });
    std::vector<Placed> out;
    if (L().graphics.empty()) return out;
    std::function<void(Transform*, Canvas*)> walk = [&](Transform* t, Canvas* root) {
        SceneObject* o = t->sceneObject();
        if (!o->activeInHierarchy()) return;
        // Graphics under a nested canvas are reported with the root the walk began at, because
        // root is handed down unchanged.
        for (Graphic* g : o->GetComponents<Graphic>())
            if (g->IsDrawn()) out.push_back({g, root});
        for (Transform* c : t->children()) walk(c, root);
    };
    for (Canvas* r : roots) walk(r->transform(), r);
    return out;
}

void UIRegistry::Layout() {
    // Loops over a copy, so a canvas that registers or removes itself during placement cannot
    // invalidate the iteration.
    auto canvases = L().canvases;
    for (Canvas* c : canvases)
        if (c->alive() && c->isLive() && c->isRootCanvas()) {
            c->UpdatePlacement();
            RefreshTree(c->transform());
        }
    // Sizes fitted to texts before the meshes that depend on them are rebuilt.
    auto fitters = ContentSizeFitter::Live();
    for (ContentSizeFitter* f : fitters) {
        Ref<ContentSizeFitter> keep(f);
        if (keep && f->isLive()) f->Fit();
    }
    // Copied only after the fitting; a graphic that registers during a rebuild is not in the copy
    // and waits for the next Layout.
    auto graphics = L().graphics;
    for (Graphic* g : graphics) {
        Ref<Graphic> keep(g);
        if (keep && g->isLive()) g->Rebuild();
    }
}

// Refers to the list itself, which the next Draw clears and refills; copy what must outlast the
// frame.
const std::vector<DrawnGraphic>& UIDraw::Items() {
    return L().drawn;
}

}  // namespace engine
