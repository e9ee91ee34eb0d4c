#include "app/jexhost/Options.h"

#include <charconv>
#include <cmath>

namespace jexhost {

namespace {
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    if (s.empty()) return false;
    if constexpr (std::is_integral_v<T>) {
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && p == s.data() + s.size();
    } else {
        try {
            std::size_t used = 0;
            out = std::stod(s, &used);
            return used == s.size() && std::isfinite(out);
        } catch (...) {
            return false;
        }
    }
}
}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--package" || a == "--data") {
            auto* v = value();
            if (!v) return std::nullopt;
            (a == "--package" ? o.package : o.data) = *v;
        } else if (a == "--frames") {
            auto* v = value();
            long n = 0;
            if (!v) return std::nullopt;
            if (!ParseNumber(*v, n) || n < 0) {
                error = "--frames takes a whole number of frames, not '" + *v + "'";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--seconds" || a == "--dt") {
            auto* v = value();
            double d = 0;
            if (!v) return std::nullopt;
            if (!ParseNumber(*v, d) || d < 0 || (a == "--dt" && d == 0)) {
                error = a + " takes a positive number of seconds, not '" + *v + "'";
                return std::nullopt;
            }
            (a == "--dt" ? o.dt : o.seconds) = d;
        } else {
            error = "unknown argument '" + a + "'";
            return std::nullopt;
        }
    }
    if (o.package.empty() || o.data.empty()) {
        error = "--package and --data are required";
        return std::nullopt;
    }
    return o;
}

}  // namespace jexhost
