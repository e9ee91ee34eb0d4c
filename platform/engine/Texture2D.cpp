/*
 * Holds pixels in one layout, four bytes each from the top row down, and converts to and from PNG
 * through libpng. Decoding ends in the constructor, which checks that the byte count matches the
 * sides, so the pixel readers can index without checking the buffer again. Failures are reported
 * as TextureError.
 */
#include "platform/engine/Texture2D.h"

#include <png.h>

#include <cstring>
#include <string>

namespace engine {

Texture2D::Texture2D(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), rgba_(std::move(rgba)) {
    // The signs are tested first because a negative side would wrap to a huge value in the casts.
    // A 2x3 texture needs exactly 24 bytes.
    if (width_ < 0 || height_ < 0 ||
        rgba_.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4)
        throw TextureError("texture of " + std::to_string(width_) + "x" + std::to_string(height_) + " with " +
                           std::to_string(rgba_.size()) + " bytes of pixels");
}

std::unique_ptr<Texture2D> Texture2D::FromPng(std::span<const std::uint8_t> png) {
    // libpng's simplified API reads from memory without longjmp reaching our frames: failures come
    // back as a false result with the message in the image.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // This step reads the header only; the sides are known before any pixel is decoded.
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size()))
        throw TextureError(std::string("not a readable PNG: ") + image.message);
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        std::string size = std::to_string(image.width) + "x" + std::to_string(image.height);
        // A begun read holds libpng's memory until it is finished or freed, so leaving early has
        // to free it.
        png_image_free(&image);
        throw TextureError("PNG of " + size + " pixels: each side must be 1 to " + std::to_string(kMaxSide));
    }
    // Must be set before PNG_IMAGE_SIZE, which works out the buffer from it. libpng converts other
    // colour layouts to these four channels.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        std::string why = image.message;
        png_image_free(&image);
        throw TextureError("damaged PNG: " + why);
    }
    return std::make_unique<Texture2D>(static_cast<int>(image.width), static_cast<int>(image.height),
                                       std::move(rgba));
}

std::vector<std::uint8_t> Texture2D::EncodePng() const {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width_);
    image.height = static_cast<png_uint_32>(height_);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    std::vector<std::uint8_t> out;
    // The first call gives the size; the second writes.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, rgba_.data(), 0, nullptr)) {
        out.resize(size);
        if (png_image_write_to_memory(&image, out.data(), &size, 0, rgba_.data(), 0, nullptr)) {
            // The second call stores the count of bytes written in size, and the buffer is cut to
            // it.
            out.resize(size);
            return out;
        }
    }
    std::string why = image.message;
    png_image_free(&image);
    throw TextureError("cannot write the texture as PNG: " + why);
}

Color Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    // In a texture 4 wide, column 1 of row 2 starts at byte (2 * 4 + 1) * 4 = 36.
    const std::uint8_t* p = rgba_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// An empty block is allowed, even at the far edge, and gives an empty result.
std::vector<Color> Texture2D::GetPixels(int x, int y, int blockWidth, int blockHeight) const {
    // Compared without sums, which could overflow for values far outside the texture.
    if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || x > width_ || y > height_ ||
        blockWidth > width_ - x || blockHeight > height_ - y)
        throw TextureError("the block (" + std::to_string(x) + ", " + std::to_string(y) + ", " +
                           std::to_string(blockWidth) + ", " + std::to_string(blockHeight) +
                           ") is not inside the " + std::to_string(width_) + "x" + std::to_string(height_) +
                           " texture");
    std::vector<Color> out;
    out.reserve(static_cast<std::size_t>(blockWidth) * static_cast<std::size_t>(blockHeight));
    // Rows are stored from the top but asked for from the bottom: with a height of 4, row 0 reads
    // stored row 3.
    for (int row = y; row < y + blockHeight; ++row)
        for (int col = x; col < x + blockWidth; ++col) out.push_back(GetPixel(col, height_ - 1 - row));
    return out;
}

}  // namespace engine
