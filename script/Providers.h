#pragma once
// Hooks that later subsystems fill in; until then they hold nothing and calling them does nothing.
#include <functional>

namespace jex::providers {

// Clears the script lookup function of the localised-text source.
std::function<void()>& ClearLocalizationLookup();

inline void Run(const std::function<void()>& f) {
    if (f) f();
}

}  // namespace jex::providers
