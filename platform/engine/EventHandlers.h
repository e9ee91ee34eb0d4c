#pragma once
// The handlers that the UI event system calls, by the names it calls them. A component takes an
// event by deriving from its interface; every live component of the target object that does is
// called, in component order, and one that throws is logged and passed by.
#include <functional>
#include <typeinfo>

#include "platform/engine/EventData.h"

namespace engine {

class Component;
class SceneObject;

struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void HandleClick(PointerEventData& data) = 0;
};
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void HandleDown(PointerEventData& data) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void HandleUp(PointerEventData& data) = 0;
};
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void HandleEnter(PointerEventData& data) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void HandleExit(PointerEventData& data) = 0;
};
struct ISelectHandler {
    virtual ~ISelectHandler() = default;
    virtual void HandleSelect(BaseEventData& data) = 0;
};
struct ISubmitHandler {
    virtual ~ISubmitHandler() = default;
    virtual void HandleSubmit(BaseEventData& data) = 0;
};
// At the press, on the object that would take a drag of this pointer (before any drag begins).
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void HandleInitializePotentialDrag(PointerEventData& data) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void HandleBeginDrag(PointerEventData& data) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void HandleDrag(PointerEventData& data) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void HandleEndDrag(PointerEventData& data) = 0;
};
struct IDropHandler {
    virtual ~IDropHandler() = default;
    virtual void HandleDrop(PointerEventData& data) = 0;
};

class ExecuteEvents {
  public:
    // Calls (handler.*method)(data) on every live component of target that is an I; whether any was.
    template <class I, class D>
    static bool Execute(SceneObject* target, D& data, void (I::*method)(D&), const char* name) {
        return ExecuteOn(target, name, [&](Component& c) {
            I* h = dynamic_cast<I*>(&c);
            if (h) (h->*method)(data);
            return h != nullptr;
        });
    }
    // Execute on target or the nearest object above it that has an I; that object, or null.
    template <class I, class D>
    static SceneObject* ExecuteHierarchy(SceneObject* target, D& data, void (I::*method)(D&),
                                         const char* name) {
        SceneObject* h = GetEventHandler<I>(target);
        if (h) Execute<I>(h, data, method, name);
        return h;
    }
    // target or the nearest object above it with a live component that is an I.
    template <class I>
    static SceneObject* GetEventHandler(SceneObject* target) {
        return Find(target, [](Component& c) { return dynamic_cast<I*>(&c) != nullptr; });
    }

  private:
    static bool ExecuteOn(SceneObject* target, const char* name, const std::function<bool(Component&)>& call);
    static SceneObject* Find(SceneObject* target, const std::function<bool(Component&)>& is);
};

}  // namespace engine
