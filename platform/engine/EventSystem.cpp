#include "platform/engine/EventSystem.h"

#include <algorithm>

#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineInternal.h"
#include "platform/engine/EventHandlers.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/GraphicRaycaster.h"
#include "platform/engine/Input.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/RectTransformUtility.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Time.h"
#include "platform/engine/UIRegistry.h"

namespace engine {

namespace {
void EventSystemFields(ComponentType& t) {
    t.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
}

// Live event systems in the order they became live; the first is the current one.
std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> s;
    return s;
}
const bool g_reset = RegisterStaticReset([] { Systems().clear(); });

float Dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

SceneObject* CommonRoot(SceneObject* a, SceneObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* t = a->transform(); t; t = t->parent())
        if (b->transform()->IsChildOf(t)) return t->sceneObject();
    return nullptr;
}
}  // namespace

JEX_DEFINE_COMPONENT(EventSystem, Component, "Engine.EventSystem", &EventSystemFields)

bool ExecuteEvents::ExecuteOn(SceneObject* target, const char* name,
                              const std::function<bool(Component&)>& call) {
    if (!target || !target->alive()) return false;
    std::vector<Ref<Component>> comps;
    for (auto& c : target->components()) comps.emplace_back(c.get());
    bool any = false;
    for (auto& ref : comps) {
        Component* c = ref.get();
        if (!c || !c->isLive()) continue;
        DispatchScope scope;
        Guarded([&] { any = call(*c) || any; },
                [&](const char* why) {
                    any = true;
                    LogHandlerFailure(c, name, why);
                });
    }
    return any;
}

SceneObject* ExecuteEvents::Find(SceneObject* target, const std::function<bool(Component&)>& is) {
    for (Transform* t = target ? target->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->sceneObject()->components())
            if (c->isLive() && is(*c)) return t->sceneObject();
    return nullptr;
}

bool RaycastResult::isValid() const {
    return static_cast<bool>(sceneObject);
}
Camera* PointerEventData::enterEventCamera() const {
    return pointerCurrentRaycast.eventCamera.get();
}
Camera* PointerEventData::pressEventCamera() const {
    return pointerPressRaycast.eventCamera.get();
}

SceneObject* BaseEventData::selectedObject() const {
    EventSystem* es = EventSystem::current();
    return es ? es->currentSelectedGameObject() : nullptr;
}

EventSystem* EventSystem::current() {
    auto& s = Systems();
    return s.empty() ? nullptr : s.front();
}

void EventSystem::OnEnable() {
    Systems().push_back(this);
    hook_ = Engine::AddHook(Engine::Stage::Touch, [this] {
        if (current() == this) Process();
    });
}

void EventSystem::OnDisable() {
    std::erase(Systems(), this);
    Engine::RemoveHook(hook_);
    hook_ = 0;
    pointers_.clear();
}

SceneObject* EventSystem::currentSelectedGameObject() const {
    return selected_.get();
}

void EventSystem::SetSelectedGameObject(SceneObject* obj) {
    if (selected_.get() == obj) return;
    selected_ = obj;
    if (obj) {
        BaseEventData data;
        ExecuteEvents::Execute<ISelectHandler>(obj, data, &ISelectHandler::HandleSelect, "HandleSelect");
    }
}

std::vector<RaycastResult> EventSystem::RaycastAll(const PointerEventData& data) const {
    std::vector<RaycastResult> out;
    auto order = UIRegistry::DrawOrder();
    for (std::size_t i = order.size(); i-- > 0;) {
        Graphic* g = order[i].graphic;
        Canvas* root = order[i].root;
        if (!g->raycastTarget) continue;
        RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        Camera* cam = root->eventCamera();
        if (cam && !cam->pixelRect().Contains(data.position)) continue;
        if (!RectTransformUtility::RectangleContainsScreenPoint(*rt, data.position, cam)) continue;
        if (!CanvasGroup::BlocksRaycastsAt(g->transform())) continue;
        if (!GraphicRaycaster::HitsAt(g->transform())) continue;
        if (!g->AcceptsHit(data.position, cam)) continue;
        RaycastResult r;
        r.sceneObject = g->sceneObject();
        r.graphic = g;
        r.eventCamera = cam;
        auto world = RectTransformUtility::ScreenPointToWorldPointInRectangle(*rt, data.position, cam);
        r.worldPosition = world.value_or(Vector3{});
        if (cam) {
            Vector3 forward = cam->transform()->rotation().Rotate({0, 0, 1});
            r.distance = Dot(r.worldPosition - cam->transform()->position(), forward);
        }
        r.depth = static_cast<int>(i);
        r.sortingOrder = root->sortingOrder;
        r.screenPosition = data.position;
        r.index = static_cast<int>(out.size());
        out.push_back(r);
    }
    return out;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    PointerEventData* d = PointerData(pointerId);
    return d && d->pointerEnter;
}

PointerEventData* EventSystem::PointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.get();
}

void EventSystem::Process() {
    Ref<EventSystem> self(this);
    for (const Touch& touch : Input::touches()) {
        if (!self || !isLive()) return;
        auto& slot = pointers_[touch.fingerId];
        if (!slot) slot = std::make_shared<PointerEventData>();
        std::shared_ptr<PointerEventData> data = slot;  // kept while its handlers run
        data->Reset();
        data->pointerId = touch.fingerId;
        bool pressed = touch.phase == TouchPhase::Began;
        bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        data->delta = pressed ? Vector2{} : touch.deltaPosition;
        data->position = touch.position;
        auto hits = RaycastAll(*data);
        data->pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
        SceneObject* target = data->pointerCurrentRaycast.sceneObject.get();
        if (pressed) ProcessPress(*data, target);
        if (!released) {
            ProcessMove(*data, target);
            ProcessDrag(*data);
        } else {
            ProcessRelease(*data, target);
            if (self) pointers_.erase(touch.fingerId);
        }
    }
    if (self && isLive() && Input::submitPressed() && selected_) {
        BaseEventData data;
        ExecuteEvents::Execute<ISubmitHandler>(selected_.get(), data, &ISubmitHandler::HandleSubmit,
                                               "HandleSubmit");
    }
}

void EventSystem::ProcessPress(PointerEventData& data, SceneObject* target) {
    data.eligibleForClick = true;
    data.delta = {};
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    // Pressing elsewhere than on the selected object's selection handler drops the selection.
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(target) != selected_.get()) selected_ = nullptr;
    if (data.pointerEnter.get() != target) EnterAndExit(data, target);
    SceneObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        target, data, &IPointerDownHandler::HandleDown, "HandleDown");
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(target);
    double now = Time::unscaledTime();
    if (pressed && pressed == data.lastPress.get() && now - data.clickTime < kDoubleClickTime)
        ++data.clickCount;
    else
        data.clickCount = 1;
    data.clickTime = now;
    data.pointerPress = pressed;
    data.lastPress = pressed;
    data.rawPointerPress = target;
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(target);
    if (data.pointerDrag)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            data.pointerDrag.get(), data, &IInitializePotentialDragHandler::HandleInitializePotentialDrag,
            "HandleInitializePotentialDrag");
}

void EventSystem::ProcessRelease(PointerEventData& data, SceneObject* target) {
    ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.get(), data, &IPointerUpHandler::HandleUp,
                                              "HandleUp");
    SceneObject* clickTaker = ExecuteEvents::GetEventHandler<IPointerClickHandler>(target);
    if (data.pointerPress && data.pointerPress.get() == clickTaker && data.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(clickTaker, data, &IPointerClickHandler::HandleClick,
                                                     "HandleClick");
    else if (data.pointerDrag && data.dragging)
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(target, data, &IDropHandler::HandleDrop, "HandleDrop");
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    if (data.pointerDrag && data.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag.get(), data, &IEndDragHandler::HandleEndDrag,
                                                "HandleEndDrag");
    data.dragging = false;
    data.pointerDrag = nullptr;
    EnterAndExit(data, nullptr);
}

void EventSystem::ProcessMove(PointerEventData& data, SceneObject* target) {
    if (data.pointerEnter.get() != target) EnterAndExit(data, target);
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    if (!data.pointerDrag || !data.IsPointerMoving()) return;
    if (!data.dragging) {
        Vector2 moved = data.position - data.pressPosition;
        if (data.useDragThreshold && moved.magnitude() < static_cast<float>(pixelDragThreshold)) return;
        ExecuteEvents::Execute<IBeginDragHandler>(data.pointerDrag.get(), data,
                                                  &IBeginDragHandler::HandleBeginDrag, "HandleBeginDrag");
        data.dragging = true;
    }
    if (data.pointerPress != data.pointerDrag) {
        ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.get(), data, &IPointerUpHandler::HandleUp,
                                                  "HandleUp");
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute<IDragHandler>(data.pointerDrag.get(), data, &IDragHandler::HandleDrag,
                                         "HandleDrag");
}

void EventSystem::EnterAndExit(PointerEventData& data, SceneObject* target) {
    if (!target || !data.pointerEnter) {
        auto hovered = data.hovered;
        data.hovered.clear();
        for (auto& h : hovered)
            ExecuteEvents::Execute<IPointerExitHandler>(h.get(), data, &IPointerExitHandler::HandleExit,
                                                        "HandleExit");
        if (!target) {
            data.pointerEnter = nullptr;
            return;
        }
    }
    if (data.pointerEnter.get() == target) return;
    SceneObject* common = CommonRoot(data.pointerEnter.get(), target);
    if (SceneObject* old = data.pointerEnter.get()) {
        for (Transform* t = old->transform(); t; t = t->parent()) {
            if (common && common->transform() == t) break;
            ExecuteEvents::Execute<IPointerExitHandler>(t->sceneObject(), data,
                                                        &IPointerExitHandler::HandleExit, "HandleExit");
            std::erase(data.hovered, Ref<SceneObject>(t->sceneObject()));
        }
    }
    data.pointerEnter = target;
    for (Transform* t = target->transform(); t && t->sceneObject() != common; t = t->parent()) {
        ExecuteEvents::Execute<IPointerEnterHandler>(t->sceneObject(), data,
                                                     &IPointerEnterHandler::HandleEnter, "HandleEnter");
        data.hovered.emplace_back(t->sceneObject());
    }
}

}  // namespace engine
