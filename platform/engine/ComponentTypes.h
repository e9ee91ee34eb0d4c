#pragma once
// Lists of component types, handed over by each part of the system so that one call makes every
// type known to the registry by name before the first frame (templates and AddComponent by name
// find them before any script has run).
#include <vector>

namespace engine {

class ComponentType;

// Each entry returns its type, defining it at the first call.
using ComponentTypeList = std::vector<const ComponentType* (*)()>;

// The engine's own component types.
ComponentTypeList EngineComponentTypes();

// Defines every type of the list; a type already defined stays as it is.
void RegisterComponentTypes(const ComponentTypeList& list);

}  // namespace engine
