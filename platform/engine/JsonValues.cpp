#include "platform/engine/JsonValues.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace engine::detail {

void ReadNumbers(const nlohmann::json& j, float* out, std::size_t n, const char* what) {
    if (!j.is_array() || j.size() != n)
        throw std::invalid_argument(std::string("not ") + what + " (an array of " + std::to_string(n) +
                                    " numbers)");
    for (std::size_t i = 0; i < n; ++i) {
        if (!j[i].is_number())
            throw std::invalid_argument(std::string("not ") + what + ": element " + std::to_string(i) +
                                        " is no number");
        double d = j[i].get<double>();
        if (!std::isfinite(d) || std::fabs(d) > 3.4e38)
            throw std::invalid_argument(std::string("not ") + what + ": element " + std::to_string(i) +
                                        " is out of range");
        out[i] = static_cast<float>(d);
    }
}

}  // namespace engine::detail
