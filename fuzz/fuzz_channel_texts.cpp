// What the channel adapters read from outside texts (the channel's platform messages and the pay
// records): a text is absent, an object, or another value; reading a key gives its text form or a
// ChannelError; an amount is a 32-bit whole number that reads back as itself, or a ChannelError. The
// input is the text, then, after its first NUL, a key to read and an amount to parse.
#include <charconv>
#include <string>

#include "channel/ChannelConventions.h"
#include "fuzz/FuzzSupport.h"

using jexfuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto parts = jexfuzz::SplitAtNul(jexfuzz::Span(data, size));
    const std::string text(parts.empty() ? std::string_view() : parts[0]);
    const std::string key(parts.size() > 1 ? parts[1] : std::string_view("uid"));
    const std::string_view amount = parts.size() > 2 ? parts[2] : parts.empty() ? "" : parts[0];

    if (auto v = jex::ParseJsonText(text)) {
        Check(!v->is_null() && !v->is_discarded(), "a null or unparsed text counted as present");
        try {
            const auto& obj = jex::RequireObject(*v, "the text");
            Check(obj.is_object(), "another value passed for an object");
            try {
                std::string form = jex::TextAt(obj, key, "the text");
                Check(obj.contains(key), "a text form of a missing key");
                if (obj.at(key).is_string())
                    Check(form == obj.at(key).get<std::string>(), "a string's text form changed");
            } catch (const jex::ChannelError&) {
                Check(!obj.contains(key), "a key that is there counted as missing");
            }
        } catch (const jex::ChannelError&) {
            Check(!v->is_object(), "an object refused");
        }
    }

    try {
        std::int32_t n = jex::ParseInt32(amount, "the amount");
        std::int32_t again = jex::ParseInt32(std::to_string(n), "the amount");
        Check(again == n, "an amount that does not read back as itself");
    } catch (const jex::ChannelError& e) {
        Check(*e.what() != '\0', "a refusal without a reason");
    }
    return 0;
}
