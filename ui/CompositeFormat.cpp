/*
 * Expands composite format strings in one pass from left to right and turns numbers into the text
 * that goes into them. Literal characters are copied as they come, while a placeholder is parsed
 * in full, as number, alignment and format part, before its argument is looked up and padded.
 * Every parse error ends in Malformed, which throws, so no partial result reaches the caller.
 */
#include "ui/CompositeFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace jex {

namespace {
[[noreturn]] void Malformed(std::string_view format) {
    throw FormatError("Input string was not in a correct format: \"" + std::string(format) + "\"");
}

template <class F>
std::string ShortestText(F value) {
    // These come first because std::to_chars would write "nan" and "inf", and the exponent
    // replacement below is meant for digits alone.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    std::string s(buf, ec == std::errc() ? end : buf);
    std::replace(s.begin(), s.end(), 'e', 'E');
    return s;
}
}  // namespace

std::string CompositeFormat(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size());
    std::size_t i = 0;
    const std::size_t n = format.size();
    while (i < n) {
        const char c = format[i];
        // A closing brace outside a placeholder must be doubled; a single one throws.
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            Malformed(format);
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        ++i;
        // The argument's number, then optional spaces.
        if (i >= n || format[i] < '0' || format[i] > '9') Malformed(format);
        std::size_t index = 0;
        while (i < n && format[i] >= '0' && format[i] <= '9') {
            index = index * 10 + static_cast<std::size_t>(format[i] - '0');
            // Checked after each digit, so a long run of digits throws before the number can
            // overflow.
            if (index > 1000000) Malformed(format);
            ++i;
        }
        while (i < n && format[i] == ' ') ++i;
        // An alignment: ",[-]width".
        long width = 0;
        if (i < n && format[i] == ',') {
            ++i;
            while (i < n && format[i] == ' ') ++i;
            // The sign is applied after the digits, so the limit below always tests a positive
            // width.
            bool left = false;
            if (i < n && format[i] == '-') {
                left = true;
                ++i;
            }
            if (i >= n || format[i] < '0' || format[i] > '9') Malformed(format);
            while (i < n && format[i] >= '0' && format[i] <= '9') {
                width = width * 10 + (format[i] - '0');
                if (width > 1000000) Malformed(format);
                ++i;
            }
            while (i < n && format[i] == ' ') ++i;
            if (left) width = -width;
        }
        // A format part, up to the closing brace (a brace inside it must be doubled).
        if (i < n && format[i] == ':') {
            ++i;
            while (i < n) {
                // Doubled braces are skipped from the left, so in "{0:N2}}}" the first two belong
                // to the format part and the third closes the placeholder.
                if ((format[i] == '{' || format[i] == '}') && i + 1 < n && format[i + 1] == format[i]) {
                    i += 2;
                } else if (format[i] == '{') {
                    Malformed(format);
                } else if (format[i] == '}') {
                    break;
                } else {
                    ++i;
                }
            }
        }
        // Catches both a missing closing brace and stray characters, as in "{0" and "{0x}".
        if (i >= n || format[i] != '}') Malformed(format);
        ++i;
        if (index >= args.size())
            throw FormatError(
                "Index (zero based) must be greater than or equal to zero and less than the size "
                "of the argument list: \"" +
                std::string(format) + "\" has " + std::to_string(args.size()) + " argument(s)");
        const std::string& arg = args[index];
        // For the argument "ab", "{0,5}" puts three spaces before it and "{0,-5}" three after; a
        // longer argument is never cut.
        const std::size_t pad = static_cast<std::size_t>(std::labs(width));
        if (width > 0 && arg.size() < pad) out.append(pad - arg.size(), ' ');
        out += arg;
        if (width < 0 && arg.size() < pad) out.append(pad - arg.size(), ' ');
    }
    return out;
}

std::string NumberText(double value) {
    return ShortestText(value);
}
// Kept apart from the double form: 0.1f widened to double would show the extra digits of its
// rounding instead of "0.1".
std::string NumberText(float value) {
    return ShortestText(value);
}

}  // namespace jex
