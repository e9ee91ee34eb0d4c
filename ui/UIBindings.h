#pragma once
// What the UI framework hands to the script host: its registrations for scripts and its component
// types.
#include "platform/engine/ComponentTypes.h"
#include "platform/lua/LuaServer.h"

namespace jex {

// In the order the start runs them.
jexlua::RegistrationList UIBindList();
engine::ComponentTypeList UIComponentTypes();

// One registration function a type, each beside the class it registers (<Class>_lua.cpp).
void RegisterEase(lua_State* L);
void RegisterEffectController(lua_State* L);
void RegisterShaker(lua_State* L);
void RegisterUnitClickEffect(lua_State* L);
void RegisterSceneObjectVisible(lua_State* L);
void RegisterUIManager(lua_State* L);
void RegisterDialog(lua_State* L);
void RegisterUIDialogView(lua_State* L);
void RegisterUIAlertView(lua_State* L);
void RegisterTooltipManager(lua_State* L);
// Canvas fader.
void RegisterCanvasController(lua_State* L);
// UI event listeners and touch input.
void RegisterEventListener(lua_State* L);
void RegisterDragEventListener(lua_State* L);
void RegisterDropEventListener(lua_State* L);
void RegisterJexTouchInput(lua_State* L);
void RegisterJexTouchInputManager(lua_State* L);
void RegisterScreenArea(lua_State* L);
// The recycling vertical list.
void RegisterCustomVerticalScroll(lua_State* L);
void RegisterCustomVerticalScrollItem(lua_State* L);
// Widgets and localised text.
void RegisterCustomText(lua_State* L);
void RegisterCustomScrollRect(lua_State* L);
void RegisterGuideHighlightMask(lua_State* L);
void RegisterUIButton(lua_State* L);
void RegisterUIEffectType(lua_State* L);
void RegisterLocalization(lua_State* L);
void RegisterLocalizationImporter(lua_State* L);
// Emoji and link text.
void RegisterEmojiText(lua_State* L);
void RegisterSpriteReference(lua_State* L);

}  // namespace jex
