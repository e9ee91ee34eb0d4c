#pragma once
// The raw bytes of the protocol definition assets for the scripts: from the packaged resources or
// from an asset bundle. Also a few byte helpers for packets, kept for code that builds them by hand.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {
class AssetBundle;
}

namespace jex {

class PacketUtil {
  public:
    using Bytes = std::vector<std::uint8_t>;
    // One entry per asset of a bundle: its bytes, or none for an asset that is not text.
    using BytesList = std::vector<std::optional<Bytes>>;

    // The packaged resource at path, which must be a text asset. Throws std::runtime_error for a
    // missing one (a resource of another kind counts as missing).
    static Bytes GetProtoBytes(const std::string& path);
    // The bundle as the asset bundle manager loads it for its assets (script/Providers.h: with its
    // dependencies and its reference count raised; nothing here releases it), or none when it
    // cannot be loaded.
    static std::optional<BytesList> GetAllProtoBytes(const std::string& assetBundleName);
    // A loaded bundle's assets in the order it lists them. Throws engine::AssetBundleError when the
    // bundle was unloaded or an asset cannot be read.
    static BytesList GetAllProtoBytes(const engine::AssetBundle& bundle);

    // Byte helpers (integers little-endian, as on the target devices). Each throws
    // std::out_of_range where the bytes do not fit the array.
    static void WriteUInt16(std::span<std::uint8_t> bytes, int& writeIndex, std::uint16_t value);
    static void WriteInt32(std::span<std::uint8_t> bytes, int& writeIndex, std::int32_t value);
    static void WriteBytes(std::span<std::uint8_t> bytes, int& writeIndex,
                           std::span<const std::uint8_t> value, int length);
    static std::uint8_t ReadByte(std::span<const std::uint8_t> bytes, int offset);
    static Bytes ReadBytes(std::span<const std::uint8_t> bytes, int offset, int length);
    static std::uint16_t ReadUInt16(std::span<const std::uint8_t> bytes, int offset);
    static std::int32_t ReadInt32(std::span<const std::uint8_t> bytes, int offset);
    // The bytes as UTF-8 text.
    static std::string ReadString(std::span<const std::uint8_t> bytes, int offset, int length);
};

}  // namespace jex
