/*
 * Loads text assets as raw bytes and reads or writes packet fields in caller-owned arrays. Every
 * read and write helper goes through Within before touching a byte, so a range that does not fit
 * throws and leaves the array unchanged. The writers advance the caller's writeIndex after a
 * successful write, so calls can be chained; the readers take a plain offset.
 */
#include "net/PacketUtil.h"

#include <fmt/format.h>

#include <stdexcept>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/Resources.h"
#include "script/Providers.h"

namespace jex {

namespace {

// [offset, offset + length) within size.
void Within(std::size_t size, int offset, int length, const char* what) {
    // The order matters: negatives go first because the casts would turn them into huge values,
    // and offset is checked before it is subtracted. Comparing length with the space left avoids
    // an overflowing sum. For size 10, offset 8 and length 3 throw (3 > 2), while offset 10 and
    // length 0 pass.
    if (offset < 0 || length < 0 || static_cast<std::size_t>(offset) > size ||
        static_cast<std::size_t>(length) > size - static_cast<std::size_t>(offset))
        throw std::out_of_range(fmt::format("PacketUtil.{0}: {1} bytes at {2} lie outside an array of {3}",
                                            what, length, offset, size));
}

template <class T>
void WriteLittle(std::span<std::uint8_t> bytes, int& writeIndex, T value, const char* what) {
    Within(bytes.size(), writeIndex, sizeof(T), what);
    // Shifting the unsigned form gives the two's complement bytes of negatives: an int32 of -2 is
    // written as FE FF FF FF, and 0x1234 as 34 12.
    auto v = static_cast<std::make_unsigned_t<T>>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bytes[writeIndex + i] = static_cast<std::uint8_t>(v >> (8 * i));
    writeIndex += static_cast<int>(sizeof(T));
}

template <class T>
T ReadLittle(std::span<const std::uint8_t> bytes, int offset, const char* what) {
    Within(bytes.size(), offset, sizeof(T), what);
    std::make_unsigned_t<T> v = 0;
    // Each byte is widened to the unsigned type before the shift, so the top byte of an int32
    // never shifts into a sign bit. Bytes 34 12 give 0x1234.
    for (std::size_t i = 0; i < sizeof(T); ++i)
        v |= static_cast<std::make_unsigned_t<T>>(static_cast<std::make_unsigned_t<T>>(bytes[offset + i])
                                                  << (8 * i));
    return static_cast<T>(v);
}

}  // namespace

PacketUtil::Bytes PacketUtil::GetProtoBytes(const std::string& path) {
    auto bytes = engine::Resources::LoadBytes(path);
    if (!bytes)
        throw std::runtime_error(
            fmt::format("PacketUtil.GetProtoBytes: no text asset {0} in the resources", path));
    return std::move(*bytes);
}

std::optional<PacketUtil::BytesList> PacketUtil::GetAllProtoBytes(const std::string& assetBundleName) {
    const auto& load = providers::LoadAssetBundle();
    // An unset loader and a failed load end alike, with no list.
    const engine::AssetBundle* bundle = load ? load(assetBundleName) : nullptr;
    if (!bundle) return std::nullopt;
    return GetAllProtoBytes(*bundle);
}

PacketUtil::BytesList PacketUtil::GetAllProtoBytes(const engine::AssetBundle& bundle) {
    BytesList all;
    all.reserve(bundle.assets().size());
    // Assets that are not text still take an entry, so position i in the result is asset i of the
    // bundle.
    for (std::size_t i = 0; i < bundle.assets().size(); ++i) {
        if (bundle.assets()[i].kind == engine::AssetKind::Text)
            all.emplace_back(bundle.LoadBytes(i));
        else
            all.emplace_back(std::nullopt);
    }
    return all;
}

void PacketUtil::WriteUInt16(std::span<std::uint8_t> bytes, int& writeIndex, std::uint16_t value) {
    WriteLittle(bytes, writeIndex, value, "WriteUInt16");
}

void PacketUtil::WriteInt32(std::span<std::uint8_t> bytes, int& writeIndex, std::int32_t value) {
    WriteLittle(bytes, writeIndex, value, "WriteInt32");
}

void PacketUtil::WriteBytes(std::span<std::uint8_t> bytes, int& writeIndex,
                            std::span<const std::uint8_t> value, int length) {
    // Both ranges are checked before the copy; length, not the size of value, decides how much is
    // written.
    Within(value.size(), 0, length, "WriteBytes");
    Within(bytes.size(), writeIndex, length, "WriteBytes");
    std::copy_n(value.begin(), length, bytes.begin() + writeIndex);
    writeIndex += length;
}

std::uint8_t PacketUtil::ReadByte(std::span<const std::uint8_t> bytes, int offset) {
    Within(bytes.size(), offset, 1, "ReadByte");
    return bytes[offset];
}

PacketUtil::Bytes PacketUtil::ReadBytes(std::span<const std::uint8_t> bytes, int offset, int length) {
    Within(bytes.size(), offset, length, "ReadBytes");
    return Bytes(bytes.begin() + offset, bytes.begin() + offset + length);
}

std::uint16_t PacketUtil::ReadUInt16(std::span<const std::uint8_t> bytes, int offset) {
    return ReadLittle<std::uint16_t>(bytes, offset, "ReadUInt16");
}

std::int32_t PacketUtil::ReadInt32(std::span<const std::uint8_t> bytes, int offset) {
    return ReadLittle<std::int32_t>(bytes, offset, "ReadInt32");
}

std::string PacketUtil::ReadString(std::span<const std::uint8_t> bytes, int offset, int length) {
    Within(bytes.size(), offset, length, "ReadString");
    return std::string(bytes.begin() + offset, bytes.begin() + offset + length);
}

}  // namespace jex
