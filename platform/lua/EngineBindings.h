#pragma once
// The engine's types as scripts see them ("Engine.SceneObject", "Engine.Vector3", ...), and the
// wait instructions that scripts hand to native routines.
#include "platform/engine/Asset.h"
#include "platform/engine/Routine.h"
#include "platform/lua/LuaRef.h"
#include "platform/lua/LuaServer.h"

namespace jexlua {

// Registrations of the engine's types, and of its UI types.
RegistrationList EngineBindList();
RegistrationList EngineUIBindList();

// The wait a script gave as the parameter `argument` of `function`: nil (or a destroyed object,
// which counts as nil) waits one frame; an Engine.Wait value, an asynchronous operation, a routine
// handle or an object of a type registered with Engine.Enumerator as its base (polled once a frame
// until its MoveNext() is false) wait for what they stand for. Anything else throws BadArgument
// naming both.
engine::Wait WaitFromLua(const LuaRef& ins, std::string_view function, std::string_view argument);

// The asset type that a script's type argument names (Engine.Sprite, Engine.SceneObject, a
// component type's table, or its name); throws std::invalid_argument for a type that is none.
engine::AssetType AssetTypeFromLua(const TypeArg& type);

}  // namespace jexlua
