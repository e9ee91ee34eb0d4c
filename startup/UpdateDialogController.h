#pragma once
// The start-up's message dialog ("UpdateDialog" of the start-up bundle): a child "Text" for the
// message and the buttons "ButtonOK" and "ButtonCancel", which close the shown dialog with OK and
// CANCEL.
#include <string>

#include "platform/engine/Component.h"

namespace jex {

class UpdateDialogController : public engine::Component {
    JEX_COMPONENT(UpdateDialogController)
  public:
    // Puts msg into the child "Text", when there is one with a text.
    void SetMessage(const std::string& msg);
    void OKHandler();
    void CancelHandler();

  protected:
    // Hooks the buttons' clicks to the handlers.
    void OnStart() override;
};

}  // namespace jex
