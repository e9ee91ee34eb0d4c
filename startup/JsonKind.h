#pragma once
// How the configuration's refusals name what they found instead: "a string", "a number written with
// a fraction or an exponent", "an array", ...
#include <nlohmann/json.hpp>
#include <string>

namespace jex {

inline std::string JsonKind(const nlohmann::json& v) {
    if (v.is_number_float()) return "a number written with a fraction or an exponent";
    if (v.is_number()) return "a number";
    if (v.is_string()) return "a string";
    if (v.is_boolean()) return "a boolean";
    if (v.is_null()) return "null";
    if (v.is_array()) return "an array";
    return "an object";
}

}  // namespace jex
