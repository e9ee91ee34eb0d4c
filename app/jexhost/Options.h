#pragma once
// The headless player's command line.
#include <optional>
#include <string>
#include <vector>

namespace jexhost {

// What the phone is connected through: --network none|carrier|wifi.
enum class Network { None, Carrier, Wifi };

struct Options {
    std::string package;
    std::string data;
    std::optional<long> frames;     // stop after this many frames
    std::optional<double> seconds;  // stop after this much time (simulated with dt, else real)
    std::optional<double> dt;       // fixed step, also the real-time pace of the frames
    Network network = Network::Wifi;
    bool help = false;  // --help: print the usage, run nothing
};

// The longest fixed step. Each frame waits its step in real time, so a longer one only sleeps for
// longer; an hour keeps the clocks it adds to far inside the range where their sums are exact (the
// real-time deadline counts nanoseconds in 64 bits, about 292 years).
inline constexpr double kMaxDt = 3600;
static_assert(kMaxDt == 3600, "the usage below names the bound");

inline constexpr const char* kUsage =
    "usage: jexhost --package DIR --data DIR [--frames N] [--seconds S] [--dt S]\n"
    "               [--network none|carrier|wifi]\n"
    "  --package DIR  the application package folder (assets/, resources/)\n"
    "  --data DIR     the persistent data folder, made when missing\n"
    "  --frames N     stop after N frames\n"
    "  --seconds S    stop after S seconds: of game time with --dt, of real time without\n"
    "  --dt S         a fixed step of S seconds a frame, 0 < S <= 3600; frames are also paced S apart\n"
    "                 in real time (a longer step would only sleep longer between frames)\n"
    "  --network N    how the simulated phone is connected: none, carrier or wifi (the default);\n"
    "                 the engine's reachability and the phone's Wi-Fi state follow it\n"
    "  --help         this text\n"
    "Options take their value as --name value or --name=value. Without --frames or --seconds the\n"
    "player runs until the game quits, Ctrl-C or SIGTERM. Exit code: 0, or 1 when the game did not\n"
    "start (no script bundle, a bundle that cannot be opened, \"main\" missing or failing; the last\n"
    "line says why), 2 for a bad command line.";

// Parses argv[1..]; on a bad argument returns nothing and sets error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

}  // namespace jexhost
