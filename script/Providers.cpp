#include "script/Providers.h"

namespace jex::providers {

std::function<void()>& ClearLocalizationLookup() {
    static std::function<void()> f;
    return f;
}

}  // namespace jex::providers
