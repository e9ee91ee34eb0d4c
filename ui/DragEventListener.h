#pragma once
// The drag listener for scripts: while the element is the drag's target, the event system's begin
// drag, drag and end drag reach script functions stored in its fields, as (mTarget, data) or
// (data) when no receiver is set.
#include "platform/engine/Component.h"
#include "platform/engine/EventHandlers.h"
#include "platform/lua/LuaRef.h"

namespace engine {
class Transform;
}

namespace jex {

class DragEventListener : public engine::Component,
                          public engine::IBeginDragHandler,
                          public engine::IDragHandler,
                          public engine::IEndDragHandler {
    JEX_COMPONENT(DragEventListener)
  public:
    jexlua::LuaRef onBeginDrag;
    jexlua::LuaRef onDrag;
    jexlua::LuaRef onEndDrag;
    jexlua::LuaRef mTarget;

    // The object's listener, added when it has none; then mTarget = target (a table or null).
    static DragEventListener* Get(engine::SceneObject* obj, jexlua::LuaRef target = {});
    static DragEventListener* Get(engine::Transform* t, jexlua::LuaRef target = {});

    // A failing script function raises jexlua::LuaException with its error and traceback.
    void HandleBeginDrag(engine::PointerEventData& data) override;
    void HandleDrag(engine::PointerEventData& data) override;
    void HandleEndDrag(engine::PointerEventData& data) override;

  protected:
    void OnDestroy() override;
};

}  // namespace jex
