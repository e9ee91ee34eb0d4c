/*
 * Moves a content rectangle under a viewport and reports where it stands. Drag handlers place the
 * content straight from the pointer, while OnLateFrame springs it back or glides it on when no
 * drag is active, and raises onValueChanged. Both measure through UpdateBounds, which caches the
 * two rectangles in the viewport's local space, and CalculateOffset works on that cache, so bounds
 * must be refreshed before it is called. Anchored positions and bounds are added together
 * directly, which relies on the content's parent sharing the viewport's scale and axes.
 */
#include "platform/engine/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/RectTransform.h"
#include "platform/engine/RectTransformUtility.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace engine {

namespace {
// Only the members declared here are copied by Instantiate. Handlers added to onValueChanged and
// the state of a drag are not among them.
void ScrollRectFields(ComponentType& t) {
    t.Reference("content", &ScrollRect::content)
        .Reference("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate);
}

// Axis 0 is x and any other value is y. Returning a reference lets the per-axis loops write
// through it.
float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float At(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// The resistance of an elastic drag past the edge: the content follows less and less of the
// pointer the further it is pulled, never reaching a viewport's size.
float RubberDelta(float overStretching, float viewSize) {
    // The sign follows overStretching. With a viewport of 200, a pull of 100 gives (1 - 1/1.275) *
    // 200, about 43.
    return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards target over about smoothTime seconds; velocity carries over.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when elasticity is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float out = target + (change + temp) * exp;
    // Clamping to the target also leaves the velocity at zero. The division needs dt above zero,
    // which OnLateFrame checks before calling.
    if ((target - current > 0) == (out > target)) {  // never overshoot
        out = target;
        velocity = (out - target) / dt;
    }
    return out;
}
}  // namespace

JEX_DEFINE_COMPONENT(ScrollRect, Component, "Engine.ScrollRect", &ScrollRectFields)

RectTransform* ScrollRect::viewRect() const {
    // Falls back to this object's own transform; the result is null when that is a plain
    // Transform, so callers check it.
    if (RectTransform* v = viewport.get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

// Const because the getters measure too; the bounds are mutable caches. Without a view both keep
// their last values, and without content its bounds become empty.
void ScrollRect::UpdateBounds() const {
    RectTransform* view = viewRect();
    RectTransform* c = content.get();
    if (!view) return;
    Rect vr = view->rect();
    viewBounds_ = {{vr.x, vr.y}, {vr.x + vr.width, vr.y + vr.height}};
    if (!c) {
        contentBounds_ = {};
        return;
    }
    float inf = std::numeric_limits<float>::infinity();
    // Starts inverted, so the first corner sets both ends. Taking all the corners gives an
    // axis-aligned box even for rotated content.
    Bounds b{{inf, inf}, {-inf, -inf}};
    for (Vector3 corner : c->GetWorldCorners()) {
        Vector3 p = view->InverseTransformPoint(corner);
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    // Content smaller than the viewport counts as the viewport's size, grown around its pivot.
    for (int axis = 0; axis < 2; ++axis) {
        float excess = At(viewBounds_.size(), axis) - At(b.size(), axis);
        if (excess <= 0) continue;
        // Keeps the pivot's edge in place. Content 100 high with its top at 0 and pivot y of 1, in
        // a viewport of 300, has its centre shifted by -100 and ends up spanning -300 to 0.
        float shift = -excess * (At(c->pivot, axis) - 0.5f);
        float centre = (At(b.min, axis) + At(b.max, axis)) / 2 + shift;
        float half = At(viewBounds_.size(), axis) / 2;
        At(b.min, axis) = centre - half;
        At(b.max, axis) = centre + half;
    }
    contentBounds_ = b;
}

// The result is the correction to add, not the overshoot: content 30 too far right gives x = -30.
// Widened content is at least as large as the viewport, so a gap opens on one side of an axis at a
// time and the else branches suffice. A locked axis yields zero.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset{};
    if (movementType == MovementType::Unrestricted) return offset;
    Vector2 min = contentBounds_.min + delta;
    Vector2 max = contentBounds_.max + delta;
    if (horizontal) {
        if (min.x > viewBounds_.min.x)
            offset.x = viewBounds_.min.x - min.x;
        else if (max.x < viewBounds_.max.x)
            offset.x = viewBounds_.max.x - max.x;
    }
    if (vertical) {
        if (max.y < viewBounds_.max.y)
            offset.y = viewBounds_.max.y - max.y;
        else if (min.y > viewBounds_.min.y)
            offset.y = viewBounds_.min.y - min.y;
    }
    return offset;
}

// A locked axis keeps its present coordinate whatever the caller asks. The bounds are measured
// again after a move so that later steps see the new place.
void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 now = c->anchoredPosition();
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    if (!(p == now)) {
        c->setAnchoredPosition(p);
        UpdateBounds();
    }
}

float ScrollRect::NormalizedPosition(int axis) const {
    UpdateBounds();
    float contentSize = At(contentBounds_.size(), axis);
    float viewSize = At(viewBounds_.size(), axis);
    // With nothing hidden there is no range to divide by, so the answer snaps to 1 or 0.
    if (contentSize - viewSize <= 0.0001f)
        return At(viewBounds_.min, axis) > At(contentBounds_.min, axis) ? 1 : 0;
    // Content of 500 in a viewport of 200, with its lower edge 120 below the viewport's, gives 120
    // / 300 = 0.4.
    return (At(viewBounds_.min, axis) - At(contentBounds_.min, axis)) / (contentSize - viewSize);
}

// Neither clamps value to 0..1 nor looks at the horizontal and vertical flags, so code can place a
// locked axis too.
void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content.get();
    if (!c) return;
    UpdateBounds();
    float hidden = At(contentBounds_.size(), axis) - At(viewBounds_.size(), axis);
    // The inverse of NormalizedPosition: with 300 hidden, 0.4 puts the content's lower edge 120
    // below the viewport's. The anchored position then moves by the difference between the wanted
    // and present edges.
    float wantMin = At(viewBounds_.min, axis) - value * hidden;
    Vector2 p = c->anchoredPosition();
    float next = At(p, axis) + wantMin - At(contentBounds_.min, axis);
    if (std::abs(At(p, axis) - next) > 0.01f) {
        At(p, axis) = next;
        c->setAnchoredPosition(p);
        // Otherwise leftover inertia would carry the content away from the place just set.
        At(velocity_, axis) = 0;
        UpdateBounds();
    }
}

Vector2 ScrollRect::normalizedPosition() const {
    return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
}
void ScrollRect::setNormalizedPosition(Vector2 p) {
    SetNormalizedPosition(p.x, 0);
    SetNormalizedPosition(p.y, 1);
}
float ScrollRect::horizontalNormalizedPosition() const {
    return NormalizedPosition(0);
}
void ScrollRect::setHorizontalNormalizedPosition(float v) {
    SetNormalizedPosition(v, 0);
}
float ScrollRect::verticalNormalizedPosition() const {
    return NormalizedPosition(1);
}
void ScrollRect::setVerticalNormalizedPosition(float v) {
    SetNormalizedPosition(v, 1);
}

// Stops a running glide before the drag itself starts.
void ScrollRect::HandleInitializePotentialDrag(PointerEventData&) {
    velocity_ = {};
}

void ScrollRect::HandleBeginDrag(PointerEventData& data) {
    RectTransform* view = viewRect();
    if (!isLive() || !view || !content) return;
    UpdateBounds();
    auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, data.position,
                                                                          data.pressEventCamera());
    // If the pointer cannot be projected onto the viewport, the drag is measured from the local
    // origin.
    pointerStartLocalCursor_ = local.value_or(Vector2{});
    contentStartPosition_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::HandleDrag(PointerEventData& data) {
    RectTransform* view = viewRect();
    if (!dragging_ || !isLive() || !view || !content) return;
    auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, data.position,
                                                                          data.pressEventCamera());
    if (!local) return;
    UpdateBounds();
    // Measured from the start of the drag rather than the last event, so clamping or resistance in
    // one event does not build up in the next.
    Vector2 position = contentStartPosition_ + (*local - pointerStartLocalCursor_);
    Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position = position + offset;
    if (movementType == MovementType::Elastic) {
        // Adding offset put the content exactly at the edge; this lets part of the pull back in.
        // For 100 past the edge of a 200 viewport, offset is -100 and the content rests about 43
        // beyond it.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
    }
    SetContentAnchoredPosition(position);
}

// The velocity is kept, for OnLateFrame to glide on with.
void ScrollRect::HandleEndDrag(PointerEventData&) {
    dragging_ = false;
}

// Taking the snapshot now keeps the first late step from reporting the initial layout as a change.
void ScrollRect::OnEnable() {
    UpdateBounds();
    UpdatePrevData();
}

// Without this, a drag cut short would go on after the component is enabled again.
void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::OnLateFrame() {
    RectTransform* c = content.get();
    if (!c || !viewRect()) return;
    UpdateBounds();
    float dt = static_cast<float>(Time::unscaledDeltaTime());
    Vector2 offset = CalculateOffset({});
    if (dt > 0) {
        if (!dragging_ && (!(offset == Vector2{}) || !(velocity_ == Vector2{}))) {
            Vector2 position = c->anchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                float& speed = At(velocity_, axis);
                // Each axis is handled alone: one may spring back while the other still glides.
                if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
                    float& p = At(position, axis);
                    p = SmoothDamp(p, p + At(offset, axis), speed, elasticity, dt);
                    if (std::abs(speed) < 1) speed = 0;
                } else if (inertia) {
                    // Raising to dt makes the slowdown independent of frame rate: at 0.135, a
                    // speed of 1000 falls to about 367 after half a second, in however many
                    // frames.
                    speed *= std::pow(decelerationRate, dt);
                    if (std::abs(speed) < 1) speed = 0;
                    At(position, axis) += speed * dt;
                } else {
                    speed = 0;
                }
            }
            // The bounds still describe the content before this step, so the correction is
            // computed for the planned displacement.
            if (movementType == MovementType::Clamped)
                position = position + CalculateOffset(position - c->anchoredPosition());
            SetContentAnchoredPosition(position);
        }
        if (dragging_ && inertia) {
            // The drag's own speed, smoothed over about a tenth of a second.
            Vector2 now = (c->anchoredPosition() - prevPosition_) * (1 / dt);
            // At 60 frames a second k is about 0.17; from 0.1 seconds upwards it is 1 and the new
            // speed replaces the old. Holding the pointer still lets the velocity fade, so a later
            // release barely glides.
            float k = std::min(1.0f, dt * 10);
            velocity_ = velocity_ + (now - velocity_) * k;
        }
    }
    // Runs even when dt is zero, and also catches moves made by drags or by code since the last
    // step.
    if (!(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) ||
        !(c->anchoredPosition() == prevPosition_)) {
        // The snapshot comes before the handlers, so content moved by a handler counts as a change
        // in the next late step.
        UpdatePrevData();
        onValueChanged.Invoke(normalizedPosition());
    }
}

void ScrollRect::UpdatePrevData() {
    if (RectTransform* c = content.get()) prevPosition_ = c->anchoredPosition();
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
}

}  // namespace engine
