#pragma once
// A button: a click on it (or the submit action while it is selected) runs its onClick. Wired
// calls from its object template come first (the "onClick" field, PersistentCall.h), then the
// handlers added at run time (scripts: button:add_onClick(f)). A button that is not interactable,
// or is under a canvas group that is not, takes no clicks. The graphic that the pointer hits is
// the button's own or one of its children's.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/EventHandlers.h"
#include "platform/engine/PersistentCall.h"

namespace engine {

class Graphic;

class Button : public Component, public IPointerClickHandler, public ISubmitHandler {
    JEX_COMPONENT(Button)
  public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    // Calls wired by the template.
    PersistentCalls onClickCalls;
    Event<> onClick;

    bool IsInteractable() const;
    // Runs the click as the event system does.
    void Press();

    void HandleClick(PointerEventData& data) override;
    void HandleSubmit(BaseEventData& data) override;

  protected:
    void OnCreate() override;
};

}  // namespace engine
