// The registry of component types, by full name.
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"

namespace engine {

namespace {
std::map<std::string, const ComponentType*>& Types() {
    // Built on first use, so types may register during static initialisation, in whatever order
    // source files are initialised.
    static std::map<std::string, const ComponentType*> m;
    return m;
}
}  // namespace

const ComponentType* ComponentRegistry::Find(const std::string& name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second;
}
void ComponentRegistry::Add(const ComponentType* t) {
    // emplace keeps the entry already there, so the first type registered under a name wins.
    Types().emplace(t->name(), t);
}
std::vector<const ComponentType*> ComponentRegistry::All() {
    std::vector<const ComponentType*> out;
    // The map is sorted, so types come out in name order, not in order of registration.
    for (auto& [n, t] : Types()) out.push_back(t);
    return out;
}

}  // namespace engine
