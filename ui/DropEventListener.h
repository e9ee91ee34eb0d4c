#pragma once
// The drop listener for scripts: something dropped on the element, and the pointer entering and
// leaving it, reach script functions stored in its fields, as (mTarget, data) or (data) when no
// receiver is set.
#include "platform/engine/Component.h"
#include "platform/engine/EventHandlers.h"
#include "platform/lua/LuaRef.h"

namespace engine {
class Transform;
}

namespace jex {

class DropEventListener : public engine::Component,
                          public engine::IDropHandler,
                          public engine::IPointerEnterHandler,
                          public engine::IPointerExitHandler {
    JEX_COMPONENT(DropEventListener)
  public:
    jexlua::LuaRef onPointerEnter;
    jexlua::LuaRef onPointerExit;
    jexlua::LuaRef onDrop;
    jexlua::LuaRef mTarget;

    // The object's listener, added when it has none; then mTarget = target (a table or null).
    static DropEventListener* Get(engine::SceneObject* obj, jexlua::LuaRef target = {});
    static DropEventListener* Get(engine::Transform* t, jexlua::LuaRef target = {});

    // A failing script function raises jexlua::LuaException with its error and traceback.
    void HandleDrop(engine::PointerEventData& data) override;
    void HandlePointerEnter(engine::PointerEventData& data);
    void HandlePointerExit(engine::PointerEventData& data);

  protected:
    void OnDestroy() override;

  private:
    // The event system's names for the pointer's entering and leaving.
    void HandleEnter(engine::PointerEventData& data) override { HandlePointerEnter(data); }
    void HandleExit(engine::PointerEventData& data) override { HandlePointerExit(data); }
};

}  // namespace jex
