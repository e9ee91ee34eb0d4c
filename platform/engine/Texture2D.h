#pragma once
// A texture: RGBA pixels, 8 bits a channel, rows from the top. Bundles and packaged resources hold
// textures as PNG files (read with libpng).
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {

class TextureError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Texture2D : public Object {
  public:
    static constexpr const char* kTypeName = "Engine.Texture2D";
    // Neither side may pass this: a bigger image is refused before its pixels are allocated.
    static constexpr int kMaxSide = 8192;

    Texture2D(int width, int height, std::vector<std::uint8_t> rgba);
    // The texture of a PNG file; throws TextureError for bytes that are no readable PNG or an
    // image too large.
    static std::unique_ptr<Texture2D> FromPng(std::span<const std::uint8_t> png);
    // The texture as a PNG file (the tools and tests write textures with it).
    std::vector<std::uint8_t> EncodePng() const;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return rgba_; }
    // The pixel at column x, row y from the top; clear outside the texture.
    Color GetPixel(int x, int y) const;
    // The block of blockWidth x blockHeight pixels whose lower-left pixel is at column x, row y
    // counted from the bottom: row by row from the bottom row upward, left to right within a row.
    // Throws TextureError for a block that is not wholly inside the texture.
    std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;

  private:
    int width_, height_;
    std::vector<std::uint8_t> rgba_;
};

}  // namespace engine
