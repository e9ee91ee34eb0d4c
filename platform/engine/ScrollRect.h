#pragma once
// A scroll view: it moves its content rectangle inside a viewport rectangle, by drags through the
// event system, by code (the normalized position) and, after a drag, by inertia.
//
//   auto* scroll = viewObj->AddComponent<ScrollRect>();
//   scroll->content = contentRect;              // usually a child of the viewport
//   scroll->horizontal = false;                 // vertical only
//   scroll->onValueChanged.Add([](Vector2 p) { ... });
//   scroll->setVerticalNormalizedPosition(0);   // the content's bottom edge at the viewport's
//
// Bounds are measured in the viewport's local space: the content's rectangle there, widened to the
// viewport's size when it is smaller (around the content's pivot). A normalized position is 0 with
// the content's lower (left) edge on the viewport's and 1 with its upper (right) edge on it.
// Movement types: Unrestricted moves freely, Clamped keeps the content over the viewport, Elastic
// lets a drag pull it past the edge against a growing resistance and springs it back over
// elasticity seconds. Inertia carries a released drag's velocity on, slowed by decelerationRate
// (the fraction of the speed left after one second). The frame's late step moves the content and
// raises onValueChanged with the normalized position whenever the content, its bounds or the
// viewport changed since the last step. All motion counts unscaled time, as touch input does.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/EventHandlers.h"
#include "platform/engine/Math.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
    JEX_COMPONENT(ScrollRect)
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    // Null: the scroll view's own rectangle.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    Event<Vector2> onValueChanged;

    // The viewport, or the scroll view's own rectangle.
    RectTransform* viewRect() const;
    // Content units a second.
    Vector2 velocity() const { return velocity_; }
    void setVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    Vector2 normalizedPosition() const;
    void setNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const;
    void setHorizontalNormalizedPosition(float v);
    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float v);

    void HandleInitializePotentialDrag(PointerEventData& data) override;
    void HandleBeginDrag(PointerEventData& data) override;
    void HandleDrag(PointerEventData& data) override;
    void HandleEndDrag(PointerEventData& data) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnLateFrame() override;

  private:
    struct Bounds {
        Vector2 min{}, max{};
        Vector2 size() const { return max - min; }
        friend bool operator==(const Bounds&, const Bounds&) = default;
    };
    void UpdateBounds() const;
    // How far the content, moved by delta, lies past the viewport's edges (zero when it does not,
    // or when its movement is unrestricted).
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 p);
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(float value, int axis);
    void UpdatePrevData();

    Vector2 velocity_{};
    bool dragging_ = false;
    Vector2 pointerStartLocalCursor_{};
    Vector2 contentStartPosition_{};
    mutable Bounds viewBounds_{};
    mutable Bounds contentBounds_{};
    Vector2 prevPosition_{};
    Bounds prevViewBounds_{};
    Bounds prevContentBounds_{};
};

}  // namespace engine
