/*
 * Offers scripts the packet library in two forms. The pbproc_ names mirror the raw functions: they
 * take a byte count and return a pointer into the library's buffer along with the out parameters.
 * The names decode and encode take the whole string and return copied bytes that outlast the next
 * call. Errors thrown by the api, such as a missing library, are not caught here.
 */
#include <fmt/format.h>

#include <string_view>
#include <tuple>

#include "net/NetBindings.h"
#include "net/PbprocApi.h"
#include "platform/lua/Binding.h"

namespace jex {

namespace {

using pbproc::api;

// A view of the string's bytes, not a copy: it is valid only as long as the string.
const std::uint8_t* Bytes(std::string_view s) {
    return reinterpret_cast<const std::uint8_t*>(s.data());
}

// The raw functions take a byte count beside the string; it must lie within the string.
int CheckedLength(std::string_view bytes, int len, int arg, const char* name) {
    // The sign is tested before the cast to an unsigned size. For a 10-byte string, 12 and -1
    // raise an error naming argument arg, 4 uses the first four bytes and 0 is accepted.
    if (len < 0) throw jexlua::ArgError(arg, fmt::format("{0} {1} is negative", name, len));
    if (static_cast<std::size_t>(len) > bytes.size())
        throw jexlua::ArgError(
            arg, fmt::format("{0} {1} is longer than the string ({2} bytes)", name, len, bytes.size()));
    return len;
}

// Out parameters come back as further results: (pointer or nil, decoded_len, messageid, message_index).
std::tuple<void*, int, std::uint16_t, std::uint16_t> Decode(std::string_view message, int messagelen) {
    int n = CheckedLength(message, messagelen, 2, "messagelen");
    // Starting from 0 gives scripts defined results even when the library writes nothing.
    int decoded = 0;
    std::uint16_t id = 0, index = 0;
    void* p = api::pbproc_decode(Bytes(message), n, &decoded, &id, &index);
    return {p, decoded, id, index};
}

// (pointer or nil, encoded_len).
std::tuple<void*, int> Encode(std::string_view src, int srclen, std::uint16_t messageid,
                              std::uint16_t message_index) {
    int n = CheckedLength(src, srclen, 2, "srclen");
    int encoded = 0;
    void* p = api::pbproc_encode(Bytes(src), n, &encoded, messageid, message_index);
    return {p, encoded};
}

// (body or nil, messageid, message_index).
std::tuple<std::optional<std::vector<std::uint8_t>>, std::uint16_t, std::uint16_t> DecodeCopy(
    std::string_view message) {
    std::uint16_t id = 0, index = 0;
    auto body = api::decode({Bytes(message), message.size()}, id, index);
    return {std::move(body), id, index};
}

// Gives the whole frame, or no value when the library refuses src or it is too long for an int
// length.
std::optional<std::vector<std::uint8_t>> EncodeCopy(std::string_view src, std::uint16_t messageid,
                                                    std::uint16_t message_index) {
    return api::encode({Bytes(src), src.size()}, messageid, message_index);
}

}  // namespace

void RegisterPbprocApi(lua_State* L) {
    // The raw decode and encode are bound to the checked functions above, so a script's byte count
    // does not reach the library unchecked.
    jexlua::Class<api>(L, "pbproc.api")
        .Static<&api::pbproc_set_little_endian>("pbproc_set_little_endian")
        .Static<&api::pbproc_set_expected_flag>("pbproc_set_expected_flag")
        .Static<&api::pbproc_set_encode_compress>("pbproc_set_encode_compress")
        .Static<&api::pbproc_set_magic_code>("pbproc_set_magic_code")
        .Static<&api::pbproc_delete_array>("pbproc_delete_array")
        .Static<&Decode>("pbproc_decode")
        .Static<&Encode>("pbproc_encode")
        .Static<&DecodeCopy>("decode")
        .Static<&EncodeCopy>("encode");
}

}  // namespace jex
