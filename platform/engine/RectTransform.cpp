/*
 * Computes a rectangle's size and position from its anchors, pivot and sizeDelta, and keeps
 * localPosition and the anchored position in step. Sizes are worked out on demand up the chain of
 * RectTransform parents, while position goes through Refresh, which compares localPosition with
 * the value it last left there to decide which of the two leads. Reads of the anchored position
 * and offsets therefore may write localPosition, even through const methods.
 */
#include "platform/engine/RectTransform.h"

#include "platform/engine/JsonValues.h"

namespace engine {

namespace {
// anchoredPosition is read and written through the rectangle's own rule; a copy carries it in its
// localPosition, which the Transform's fields copy.
void RectTransformFields(ComponentType& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta);
    ComponentField f;
    f.name = "anchoredPosition";
    f.copy = [](const Component&, Component&) {};
    // Anchors or pivot set after this keep the anchored position, since the next Refresh moves
    // localPosition instead.
    f.read = [](Component& c, const nlohmann::json& j) {
        static_cast<RectTransform&>(c).setAnchoredPosition(j.get<Vector2>());
    };
    f.write = [](const Component& c) {
        return nlohmann::json(static_cast<const RectTransform&>(c).anchoredPosition());
    };
    t.AddField(std::move(f));
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
}  // namespace

JEX_DEFINE_COMPONENT(RectTransform, Transform, "Engine.RectTransform", &RectTransformFields)

Vector2 RectTransform::AnchorReference() const {
    auto* p = dynamic_cast<const RectTransform*>(parent());
    if (!p) return {};
    Rect pr = p->rect();
    return {pr.x + Lerp(anchorMin.x, anchorMax.x, pivot.x) * pr.width,
            pr.y + Lerp(anchorMin.y, anchorMax.y, pivot.y) * pr.height};
}

void RectTransform::Refresh() const {
    Vector2 ref = AnchorReference();
    auto& self = const_cast<RectTransform&>(*this);
    Vector2 local{localPosition.x, localPosition.y};
    if (!synced_ || !(local == syncedLocal_)) {
        anchored_ = local - ref;  // written since: localPosition is the truth
    } else {
        // With reference 10 and local 30 the anchored value is 20; if the reference moves to 15,
        // local becomes 35.
        local = ref + anchored_;
        self.localPosition.x = local.x;
        self.localPosition.y = local.y;
    }
    syncedLocal_ = local;
    synced_ = true;
}

void RectTransform::OnParentChanged() {
    // Makes the next Refresh derive the anchored position from the kept localPosition; otherwise
    // the old offset would be applied to the new parent and move the rectangle.
    synced_ = false;
}

Vector2 RectTransform::anchoredPosition() const {
    Refresh();
    return anchored_;
}

void RectTransform::setAnchoredPosition(Vector2 p) {
    // Needed for its side effect of setting synced_; without it the next Refresh would take
    // localPosition as the truth and, had the anchors changed, alter p.
    Refresh();
    anchored_ = p;
    Vector2 local = AnchorReference() + p;
    localPosition.x = local.x;
    localPosition.y = local.y;
    syncedLocal_ = local;
}

Vector2 RectTransform::offsetMin() const {
    Vector2 a = anchoredPosition();
    return {a.x - sizeDelta.x * pivot.x, a.y - sizeDelta.y * pivot.y};
}

Vector2 RectTransform::offsetMax() const {
    Vector2 a = anchoredPosition();
    return {a.x + sizeDelta.x * (1 - pivot.x), a.y + sizeDelta.y * (1 - pivot.y)};
}

void RectTransform::setOffsetMin(Vector2 v) {
    // Taken before sizeDelta changes, as offsetMin depends on it. With anchored 10, sizeDelta 100
    // and pivot 0.5, the offsets are -40 and 60; setting the minimum to -20 gives d = 20,
    // sizeDelta 80 and anchored 20, so the maximum stays 60.
    Vector2 d = v - offsetMin();
    sizeDelta = sizeDelta - d;
    Vector2 a = anchoredPosition();
    setAnchoredPosition({a.x + d.x * (1 - pivot.x), a.y + d.y * (1 - pivot.y)});
}

void RectTransform::setOffsetMax(Vector2 v) {
    Vector2 d = v - offsetMax();
    sizeDelta = sizeDelta + d;
    Vector2 a = anchoredPosition();
    setAnchoredPosition({a.x + d.x * pivot.x, a.y + d.y * pivot.y});
}

Vector2 RectTransform::size() const {
    Vector2 parentSize{};
    // Another kind of parent counts as size zero, leaving sizeDelta as the full size.
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) parentSize = p->size();
    return {sizeDelta.x + parentSize.x * (anchorMax.x - anchorMin.x),
            sizeDelta.y + parentSize.y * (anchorMax.y - anchorMin.y)};
}

Rect RectTransform::rect() const {
    Vector2 s = size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float value) {
    // Solves size() for sizeDelta: a width of 180 under a 200 wide parent with anchors 0 to 1
    // needs 180 - 200 = -20.
    Vector2 parentSize{};
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) parentSize = p->size();
    if (axis == 0)
        sizeDelta.x = value - parentSize.x * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = value - parentSize.y * (anchorMax.y - anchorMin.y);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vector3{r.x, r.y, 0}, Vector3{r.x, r.y + r.height, 0}, Vector3{r.x + r.width, r.y + r.height, 0},
            Vector3{r.x + r.width, r.y, 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    RefreshUpward(this);
    auto corners = GetLocalCorners();
    for (auto& c : corners) c = TransformPoint(c);
    return corners;
}

void RectTransform::RefreshUpward(const Transform* t) {
    if (!t) return;
    // Parents go first; a plain Transform on the way is climbed past, not refreshed.
    RefreshUpward(t->parent());
    if (auto* r = dynamic_cast<const RectTransform*>(t)) r->Refresh();
}

}  // namespace engine
