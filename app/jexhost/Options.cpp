/*
 * Turns the argument list into an Options value, or into no value and one error message. A single
 * pass takes the arguments in order, splits off an attached value and lets two local helpers fetch
 * the option's value and, for numbers, parse and check it. The first bad argument ends the pass.
 * The two required folders are checked only after the loop.
 */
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
        // The whole string must be used up, so "12x" fails. from_chars takes no leading space or
        // plus sign, and a number too large for the type sets ec.
        return ec == std::errc() && p == s.data() + s.size();
    } else {
        try {
            std::size_t used = 0;
            out = std::stod(s, &used);
            // stod stops at the first character it can't use, so "5s" gives used 1 of 2 and fails.
            // It also accepts "inf" and "nan", which isfinite turns away.
            return used == s.size() && std::isfinite(out);
        } catch (...) {
            return false;
        }
    }
}

template <class T>
bool NotNegative(T v) {
    return v >= 0;
}
bool IsStep(double dt) {
    return dt > 0 && dt <= kMaxDt;
}
}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i];
        // "--name=value" is "--name value".
        std::optional<std::string> attached;
        // Only the first '=' splits: "--data=a=b" becomes "--data" with the value "a=b".
        if (std::size_t eq = a.find('='); a.starts_with("--") && eq != std::string::npos) {
            attached = a.substr(eq + 1);
            a.resize(eq);
        }
        auto value = [&]() -> const std::string* {
            if (attached) {
                if (attached->empty()) error = a + " needs a value";
                return attached->empty() ? nullptr : &*attached;
            }
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return nullptr;
            }
            // Advances the loop's own index, so the value isn't read as an option in the next
            // round. The next argument is taken whatever it looks like: "--data --help" names a
            // folder "--help".
            return &args[++i];
        };
        // One number that ok accepts; the message says what the option takes.
        auto number = [&]<class T>(std::optional<T>& out, bool (*ok)(T), const std::string& takes) {
            const std::string* v = value();
            if (!v) return false;
            T n{};
            if (!ParseNumber(*v, n) || !ok(n)) {
                error = a + " takes " + takes + ", not '" + *v + "'";
                return false;
            }
            out = n;
            return true;
        };
        // Returns before the check for the required folders, so "--help" works alone. "--help=x"
        // falls through to the unknown arguments.
        if ((a == "--help" || a == "-h") && !attached) {
            o.help = true;
            return o;
        }
        if (a == "--package" || a == "--data") {
            auto* v = value();
            if (!v) return std::nullopt;
            (a == "--package" ? o.package : o.data) = *v;
        } else if (a == "--frames") {
            if (!number(o.frames, &NotNegative<long>, "a whole number of frames")) return std::nullopt;
        } else if (a == "--seconds") {
            if (!number(o.seconds, &NotNegative<double>, "a number of seconds, 0 or more"))
                return std::nullopt;
        } else if (a == "--dt") {
            if (!number(o.dt, &IsStep,
                        "a step of seconds above 0 and at most " + std::to_string(long(kMaxDt))))
                return std::nullopt;
        } else if (a == "--network") {
            auto* v = value();
            if (!v) return std::nullopt;
            if (*v == "none")
                o.network = Network::None;
            else if (*v == "carrier")
                o.network = Network::Carrier;
            else if (*v == "wifi")
                o.network = Network::Wifi;
            else {
                error = "--network takes none, carrier or wifi, not '" + *v + "'";
                return std::nullopt;
            }
        } else {
            // Quotes args[i], because a has lost any "=value" part by now.
            error = "unknown argument '" + args[i] + "'";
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
