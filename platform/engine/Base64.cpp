/*
 * Converts between bytes and Base64 text by packing three bytes into a 24-bit number and cutting
 * it into four 6-bit digits, or the reverse. The decoder checks length, padding and characters,
 * and throws on the first problem.
 */
#include "platform/engine/Base64.h"

#include <stdexcept>

namespace engine {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Gives -1 for anything outside the alphabet, including "=", which the decoder handles before
// calling this.
int Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
}  // namespace

std::string Base64Encode(std::span<const std::uint8_t> b) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give 6 / 3 * 4 = 8 characters.
    out.reserve((b.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < b.size(); i += 3) {
        std::uint32_t v = (b[i] << 16) | (b[i + 1] << 8) | b[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One or two bytes are left over. A single "M" (0x4D) gives digits 19 and 16, so "TQ=="; with
    // two bytes the third character is a digit as well.
    if (i < b.size()) {
        std::uint32_t v = b[i] << 16;
        if (i + 1 < b.size()) v |= b[i + 1] << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < b.size() ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::vector<std::uint8_t> Base64Decode(std::string_view text) {
    // Whitespace is tolerated as in common decoders; everything else must be exact.
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') s += c;
    // Counted after whitespace is dropped. Empty text passes and decodes to no bytes.
    if (s.size() % 4 != 0) throw std::invalid_argument("The input is not a valid Base-64 string: bad length");
    std::vector<std::uint8_t> out;
    out.reserve(s.size() / 4 * 3);
    for (std::size_t i = 0; i < s.size(); i += 4) {
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            char c = s[i + k];
            if (c == '=') {
                // Padding may only fill the last two places of the final group, since one byte
                // already needs two digits.
                if (i + 4 != s.size() || k < 2)
                    throw std::invalid_argument("The input is not a valid Base-64 string: misplaced padding");
                v[k] = 0;
                ++pad;
            } else {
                // A digit after padding is refused, as in "TQ=A".
                if (pad)
                    throw std::invalid_argument("The input is not a valid Base-64 string: misplaced padding");
                v[k] = Value(c);
                if (v[k] < 0)
                    throw std::invalid_argument("The input is not a valid Base-64 string: bad character");
            }
        }
        std::uint32_t w = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        // A group yields 3 - pad bytes; the zeros put in for padding only fill the places that are
        // not output.
        out.push_back(static_cast<std::uint8_t>(w >> 16));
        if (pad < 2) out.push_back(static_cast<std::uint8_t>(w >> 8));
        if (pad < 1) out.push_back(static_cast<std::uint8_t>(w));
    }
    return out;
}

}  // namespace engine
