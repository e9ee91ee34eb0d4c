#include "platform/lua/Binding.h"
#include "ui/JexTouchInput.h"
#include "ui/UIBindings.h"

namespace jex {

void RegisterJexTouchInput(lua_State* L) {
    jexlua::Class<JexTouchInput, engine::Component>(L, "JexTouchInput")
        .Static<&JexTouchInput::Get>("Get")
        .Method<&JexTouchInput::SetRetrictArea>("SetRetrictArea")
        .Method<&JexTouchInput::ResetAllTouchInfo>("ResetAllTouchInfo")
        .Method<&JexTouchInput::CheckPosition>("CheckPosition")
        .WriteOnlyField<&JexTouchInput::touchInputDownEventHandler>("touchInputDownEventHandler")
        .WriteOnlyField<&JexTouchInput::touchInputMoveEventHandler>("touchInputMoveEventHandler")
        .WriteOnlyField<&JexTouchInput::touchInputMoveDeltaEventHandler>("touchInputMoveDeltaEventHandler")
        .WriteOnlyField<&JexTouchInput::touchInputUpEventHandler>("touchInputUpEventHandler")
        .WriteOnlyField<&JexTouchInput::touchInputCancelEventHandler>("touchInputCancelEventHandler")
        .WriteOnlyField<&JexTouchInput::touchInputPinchEventHandler>("touchInputPinchEventHandler")
        .WriteOnlyField<&JexTouchInput::checkGUIHandler>("checkGUIHandler")
        .WriteOnlyField<&JexTouchInput::backButtonEventHandler>("backButtonEventHandler")
        .Field<&JexTouchInput::mouseWheelSpeed>("mouseWheelSpeed");
}

}  // namespace jex
