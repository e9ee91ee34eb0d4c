// Server frames into the packet library's decoder. The first two bytes choose the settings (bit 0
// of the first: little-endian; its bits 1-7: the expected flag; the second: the magic code), the
// rest is the frame. The decoder must never read outside the frame or write past its result, must
// keep to its bounds, and a body it accepts must come back the same through encode and decode.
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/pbproc/pbproc.h"

using jexfuzz::Check;

namespace {

std::optional<std::vector<std::uint8_t>> RoundTrip(const std::vector<std::uint8_t>& body, bool compress,
                                                   std::uint16_t id, std::uint16_t index) {
    pbproc_set_encode_compress(compress);
    int n = -1;
    auto* frame =
        static_cast<std::uint8_t*>(pbproc_encode(body.data(), static_cast<int>(body.size()), &n, id, index));
    pbproc_set_encode_compress(false);
    if (!frame) {
        Check(n == 0, "a refused encode gave a length");
        return std::nullopt;
    }
    Check(n >= PBPROC_HEADER_LEN && n <= PBPROC_HEADER_LEN + PBPROC_MAX_BODY,
          "an encoded frame of a bad length");
    Check(frame[0] == PBPROC_HEADER_FLAG && (frame[1] | frame[2] << 8) + PBPROC_HEADER_LEN == n,
          "an encoded frame that the reassembly would cut wrong");
    std::vector<std::uint8_t> copy(frame, frame + n);
    int len = -1;
    std::uint16_t i2 = 0, j2 = 0;
    auto* back = static_cast<std::uint8_t*>(pbproc_decode(copy.data(), n, &len, &i2, &j2));
    Check(back != nullptr, "a frame the library built does not decode");
    Check(i2 == id && j2 == index, "the id or index changed on the way");
    return std::vector<std::uint8_t>(back, back + len);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    pbproc_set_little_endian(data[0] & 1);
    pbproc_set_expected_flag(static_cast<std::uint8_t>(data[0] >> 1));
    pbproc_set_magic_code(data[1]);
    pbproc_set_encode_compress(false);
    // A copy of exactly the frame's size, so that a read past it is caught.
    std::vector<std::uint8_t> frame(data + 2, data + size);

    int len = -1;
    std::uint16_t id = 0, index = 0;
    auto* body = static_cast<std::uint8_t*>(
        pbproc_decode(frame.data(), static_cast<int>(frame.size()), &len, &id, &index));
    if (!body) {
        Check(len == 0, "a refused frame gave a length");
        return 0;
    }
    Check(len >= 0 && len <= PBPROC_MAX_DECODED, "a decoded body past the bound");
    Check(frame.size() >= PBPROC_HEADER_LEN && frame[0] == PBPROC_HEADER_FLAG &&
              (frame[1] | frame[2] << 8) + PBPROC_HEADER_LEN == static_cast<int>(frame.size()),
          "accepted something that is not one whole frame");
    Check((frame[7] & PBPROC_FLAG_FIELD) == (data[0] >> 1), "accepted another flag field");
    if (!(frame[7] & PBPROC_COMPRESSED_BIT))
        Check(len == frame[1] + (frame[2] << 8), "a plain body changed length");
    std::vector<std::uint8_t> decoded(body, body + len);  // every byte of the result is readable

    // Any body up to the limit encodes (plain when compressing does not shrink it); what encodes
    // decodes to the same bytes.
    for (bool compress : {false, true}) {
        auto again = RoundTrip(decoded, compress, id, index);
        if (decoded.size() <= PBPROC_MAX_BODY)
            Check(again.has_value(), "a body within the limit did not encode");
        if (!compress && decoded.size() > PBPROC_MAX_BODY) Check(!again, "a body over the limit encoded");
        if (again) Check(*again == decoded, "a body did not survive encode and decode");
    }
    pbproc_delete_array(body);
    return 0;
}
