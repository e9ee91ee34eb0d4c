#pragma once
// The engine's registrations for scripts, one function an area, each in a source of its own.
#include "platform/lua/LuaServer.h"

namespace jexlua {

void RegisterEngineValues(lua_State* L);    // vectors, quaternion, colour, rectangle
void RegisterEngineObjects(lua_State* L);   // objects, components, transforms, physics records
void RegisterEngineWaits(lua_State* L);     // wait instructions, operations, routines
void RegisterEngineServices(lua_State* L);  // time, application, screen, prefs, scenes, log
void RegisterEngineRandom(lua_State* L);    // the random source: InitState, Range, value
void RegisterEngineAssets(lua_State* L);    // asset classes, bundles and their requests, resources
void RegisterEngineInput(lua_State* L);     // touches and the submit action
void RegisterEngineAudio(lua_State* L);     // clips, sources, the listener, the microphone
void RegisterEngineWeb(lua_State* L);       // web requests and forms

// The UI toolkit's (the engine's UI list).
void RegisterEngineCanvas(lua_State* L);    // rectangles, canvases, canvas groups
void RegisterEngineGraphics(lua_State* L);  // graphics, images, texts, buttons
void RegisterEngineEvents(lua_State* L);    // the event system and its event data

}  // namespace jexlua
