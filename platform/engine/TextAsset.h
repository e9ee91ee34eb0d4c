#pragma once
// A text asset: the bytes of a file, as text or as bytes (a packaged "des", a language table).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Object.h"

namespace engine {

class TextAsset : public Object {
  public:
    static constexpr const char* kTypeName = "Engine.TextAsset";
    explicit TextAsset(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    std::string text() const { return std::string(bytes_.begin(), bytes_.end()); }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

  private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace engine
