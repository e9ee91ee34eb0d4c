#pragma once
// The UI element's listener for scripts: the event system's pointer, select and submit events on
// the element reach script functions stored in its fields, with the receiver table mTarget first
// when one is set.
//
//   local l = EventListener.Get(button, self)      -- found or added; mTarget = self
//   l.onClick = function(self, element, data) ... end
//
// It is also a script-backed component: unless its template names a module, it runs the click
// effect "game.effect.UIClickController", which hears on_click, on_pointer_enter, on_pointer_down,
// on_pointer_up and on_pointer_exit while mClickEffect is set.
#include "platform/engine/EventHandlers.h"
#include "script/ScriptBehaviourBase.h"

namespace engine {
class Transform;
}

namespace jex {

class EventListener : public ScriptBehaviourBase,
                      public engine::IPointerClickHandler,
                      public engine::IPointerDownHandler,
                      public engine::IPointerEnterHandler,
                      public engine::IPointerExitHandler,
                      public engine::IPointerUpHandler,
                      public engine::ISubmitHandler {
    JEX_COMPONENT(EventListener)
  public:
    static constexpr const char* kClickEffectModule = "game.effect.UIClickController";

    jexlua::LuaRef onClick;
    jexlua::LuaRef onDown;
    jexlua::LuaRef onEnter;
    jexlua::LuaRef onExit;
    jexlua::LuaRef onUp;
    jexlua::LuaRef onSelect;
    // Kept for the scripts; nothing calls it.
    jexlua::LuaRef onUpdateSelect;
    jexlua::LuaRef onSubmit;
    jexlua::LuaRef mTarget;
    bool mClickEffect = true;

    // The object's listener, added when it has none; then mTarget = target (a table or null) and
    // mClickEffect = effect. The stored functions stay. A null object throws jexlua::BadArgument.
    static EventListener* Get(engine::SceneObject* obj, jexlua::LuaRef target = {}, bool effect = true);
    static EventListener* Get(engine::Transform* t, jexlua::LuaRef target = {}, bool effect = true);

    // A failing script function raises jexlua::LuaException with its error and traceback.
    void HandleClick(engine::PointerEventData& data) override;
    void HandleDown(engine::PointerEventData& data) override;
    void HandleEnter(engine::PointerEventData& data) override;
    void HandleExit(engine::PointerEventData& data) override;
    void HandleUp(engine::PointerEventData& data) override;
    // Not an event system handler: the element's selection reaches it only through a script.
    void HandleSelect(engine::BaseEventData& data);
    void HandleSubmit(engine::BaseEventData& data) override;

    // The event delivered to the front-most hit under the data's position that is not this
    // listener's own object (its children count as others), and to that object only.
    void PassPointerDownEvent(engine::PointerEventData& data);
    void PassPointerUpEvent(engine::PointerEventData& data);
    void PassPointerClickEvent(engine::PointerEventData& data);

  protected:
    void OnCreate() override;
    void OnDestroy() override;

  private:
    void Pointer(const jexlua::LuaRef& fn, ScriptBehaviourMethod effect, engine::PointerEventData& data);
    // The hit that the Pass operations deliver to, made the data's current hit; null when none.
    engine::SceneObject* HitBelow(engine::PointerEventData& data) const;
};

}  // namespace jex
