#pragma once
// The headless player's command line.
#include <optional>
#include <string>
#include <vector>

namespace jexhost {

struct Options {
    std::string package;
    std::string data;
    std::optional<long> frames;     // stop after this many frames
    std::optional<double> seconds;  // stop after this much time (simulated with dt, else real)
    std::optional<double> dt;       // fixed step
};

inline constexpr const char* kUsage =
    "usage: jexhost --package DIR --data DIR [--frames N] [--seconds S] [--dt S]";

// Parses argv[1..]; on a bad argument returns nothing and sets error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

}  // namespace jexhost
