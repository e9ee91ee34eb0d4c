#pragma once
// Standard Base64 (RFC 4648, "+" "/" and "=" padding).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::string Base64Encode(std::span<const std::uint8_t> bytes);
inline std::string Base64Encode(std::string_view s) {
    return Base64Encode(std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()));
}
// Throws std::invalid_argument on malformed input.
std::vector<std::uint8_t> Base64Decode(std::string_view text);

}  // namespace engine
