// The stored-preferences file as found on the device: whatever it holds, reading it must not crash;
// a damaged file is logged and the game starts with no preferences; reading never rewrites the file;
// and what is saved reads back as it was, whatever bytes a script stored.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

namespace fs = std::filesystem;
using engine::Prefs;
using jexfuzz::Check;

namespace {

constexpr const char* kIntKey = "jex.fuzz.int";
constexpr const char* kStringKey = "jex.fuzz.string";
constexpr const char* kFloatKey = "jex.fuzz.float";

struct Seen {
    bool has;
    int i;
    float f;
    std::string s;
    bool operator==(const Seen& o) const {
        bool sameFloat = std::memcmp(&f, &o.f, sizeof f) == 0 || (std::isnan(f) && std::isnan(o.f));
        return has == o.has && i == o.i && sameFloat && s == o.s;
    }
};

Seen Read(const std::string& key) {
    return {Prefs::HasKey(key), Prefs::GetInt(key, -7), Prefs::GetFloat(key, -7.5f),
            Prefs::GetString(key, "-")};
}

// A string as it is after a trip through a file: the stored form is JSON, so bytes that are no UTF-8
// come back as U+FFFD, as a string handed to the phone's engine would.
std::string AsUtf8(const std::string& s) {
    auto text = nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return nlohmann::json::parse(text).get<std::string>();
}

bool Logged(const char* prefix) {
    for (auto& e : engine::Log::Entries())
        if (e.type == engine::LogType::Error && e.message.starts_with(prefix)) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto input = jexfuzz::Span(data, size);
    static const fs::path root = [] {
        fs::path r = jexfuzz::ScratchFolder() / "prefs";
        engine::Application::SetFolders((r / "persistent").string(), (r / "package").string());
        return r;
    }();
    const fs::path file = Prefs::FilePath();
    Prefs::Unload();
    engine::Log::Clear();
    jexfuzz::WriteFile(file, input);

    // The keys the file names, when it is a JSON object; and two it may not have.
    std::vector<std::string> keys{"a", "b"};
    nlohmann::json j = nlohmann::json::parse(input.begin(), input.end(), nullptr, false);
    if (!j.is_discarded() && j.is_object())
        for (auto& [k, v] : j.items())
            if (keys.size() < 64 && k != kIntKey && k != kStringKey && k != kFloatKey) keys.push_back(k);

    std::vector<Seen> seen;
    for (auto& k : keys) seen.push_back(Read(k));
    bool damaged = Logged("Stored preferences unreadable");
    if (damaged)
        for (auto& s : seen) Check(!s.has, "a damaged file did not start empty");
    Prefs::Save();
    Check(jexfuzz::ReadFile(file) == std::vector<std::uint8_t>(input.begin(), input.end()),
          "reading the stored preferences rewrote the file");

    // A script may store any bytes as a string, and any float (the input's last four bytes).
    const std::string stored(reinterpret_cast<const char*>(input.data()), std::min<std::size_t>(size, 24));
    float storedFloat = 0.5f;
    if (size >= sizeof storedFloat)
        std::memcpy(&storedFloat, data + size - sizeof storedFloat, sizeof storedFloat);
    Prefs::SetInt(kIntKey, 12345);
    Prefs::SetString(kStringKey, stored);
    Prefs::SetFloat(kFloatKey, storedFloat);
    Prefs::Save();
    Check(!Logged("Stored preferences not written"), "the stored preferences could not be saved");

    Prefs::Unload();
    engine::Log::Clear();
    Check(Prefs::GetInt(kIntKey) == 12345, "a saved int did not read back");
    Check(!Logged("Stored preferences unreadable"), "the saved file does not read back");
    Check(Prefs::GetString(kStringKey) == AsUtf8(stored), "a saved string did not read back as stored");
    float back = Prefs::GetFloat(kFloatKey);
    Check(std::memcmp(&back, &storedFloat, sizeof back) == 0 || (std::isnan(back) && std::isnan(storedFloat)),
          "a saved float did not read back");
    for (std::size_t i = 0; i < keys.size(); ++i)
        Check(Read(keys[i]) == seen[i], "the value of \"" + keys[i] + "\" changed when saved and read back");
    Prefs::Unload();
    engine::Log::Clear();
    return 0;
}
