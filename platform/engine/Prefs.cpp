/*
 * Keeps typed key-value preferences in one in-memory map backed by a JSON file. Reads, writes and
 * deletions first go through Load, which reads the file once; changes set a dirty flag, and Save
 * writes the whole map only when that flag is set. Each stored entry carries a type tag beside its
 * value, so an int and a float come back as what they were.
 */
#include "platform/engine/Prefs.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <variant>

#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"

namespace engine {

namespace {
using Value = std::variant<int, float, std::string>;
// dirty implies loaded, because the functions that set it call Load first. Save relies on this: it
// never writes a map that has not yet taken in the file.
struct PrefsState {
    bool loaded = false;
    bool dirty = false;
    std::map<std::string, Value> values;
};
PrefsState& S() {
    static PrefsState s;
    return s;
}
// Putting back a fresh state also clears loaded, so the next access reads the file again; changes
// not yet saved are dropped.
const bool g_reset = RegisterStaticReset([] { S() = PrefsState{}; });

// Non-finite floats have no JSON number; they are stored as these strings.
constexpr const char* kInf = "inf";
constexpr const char* kNegInf = "-inf";
constexpr const char* kNaN = "nan";

// Only a JSON integer in range is an int: Save writes nothing else, and converting a number out of
// range to int is undefined.
int ReadInt(const nlohmann::json& v) {
    if (!v.is_number_integer()) throw std::invalid_argument("an int value is no integer");
    // The parser holds non-negative integers as unsigned, and those must be compared as such:
    // 18446744073709551615 read as int64 would become -1 and pass the range test.
    bool inRange = v.is_number_unsigned()
                       ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)
                       : v.get<std::int64_t>() >= INT_MIN && v.get<std::int64_t>() <= INT_MAX;
    if (!inRange) throw std::out_of_range("an int value is out of range");
    return static_cast<int>(v.get<std::int64_t>());
}

float ReadFloat(const nlohmann::json& v) {
    if (v.is_string()) {
        const auto& text = v.get_ref<const std::string&>();
        if (text == kInf) return std::numeric_limits<float>::infinity();
        if (text == kNegInf) return -std::numeric_limits<float>::infinity();
        if (text == kNaN) return std::numeric_limits<float>::quiet_NaN();
        throw std::invalid_argument("a float value is no number");
    }
    // Converting a double beyond float's range is undefined, so such numbers are turned into
    // infinities first: 1e39 reads as infinity.
    double d = v.get<double>();
    if (d > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
    if (d < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

// The library would write a non-finite number as null, which ReadFloat cannot convert, and one
// such entry would make Load discard the whole file.
nlohmann::json FloatValue(float f) {
    if (std::isnan(f)) return kNaN;
    if (std::isinf(f)) return f > 0 ? kInf : kNegInf;
    return f;
}

void Load() {
    auto& s = S();
    if (s.loaded) return;
    // Set before the file is opened, so a missing or damaged file is tried once and not again on
    // every access.
    s.loaded = true;
    s.values.clear();
    std::ifstream in(Prefs::FilePath(), std::ios::binary);
    if (!in) return;
    try {
        auto j = nlohmann::json::parse(in);
        if (!j.is_object()) throw std::invalid_argument("not a JSON object");
        for (auto& [k, v] : j.items()) {
            const std::string t = v.at("t").get<std::string>();
            if (t == "i")
                s.values[k] = ReadInt(v.at("v"));
            else if (t == "f")
                s.values[k] = ReadFloat(v.at("v"));
            else
                s.values[k] = v.at("v").get<std::string>();
        }
    } catch (const std::exception& e) {
        // A damaged file must not stop the game; its values are lost, so say so.
        Log::Error(std::string("Stored preferences unreadable, starting empty: ") + e.what());
        // Entries read before the failure go too: loading is all or nothing. The file itself stays
        // as it is until a later change is saved.
        s.values.clear();
    }
}

// The stored type must match exactly, with no conversion: after SetInt("a", 3), GetFloat("a", 1)
// gives 1.
template <class T>
T Get(const std::string& key, const T& def) {
    Load();
    auto it = S().values.find(key);
    if (it == S().values.end()) return def;
    if (auto* p = std::get_if<T>(&it->second)) return *p;
    return def;
}

void Set(const std::string& key, Value v) {
    Load();
    auto& s = S();
    auto it = s.values.find(key);
    // Variants are equal only when both type and value match. Storing int 2 over int 2 leaves the
    // state clean and costs no write, while float 2 over int 2 replaces the entry.
    if (it != s.values.end() && it->second == v) return;
    s.values[key] = std::move(v);
    s.dirty = true;
}
}  // namespace

int Prefs::GetInt(const std::string& k, int d) {
    return Get<int>(k, d);
}
void Prefs::SetInt(const std::string& k, int v) {
    Set(k, v);
}
float Prefs::GetFloat(const std::string& k, float d) {
    return Get<float>(k, d);
}
void Prefs::SetFloat(const std::string& k, float v) {
    Set(k, v);
}
std::string Prefs::GetString(const std::string& k, const std::string& d) {
    return Get<std::string>(k, d);
}
void Prefs::SetString(const std::string& k, const std::string& v) {
    Set(k, v);
}
bool Prefs::HasKey(const std::string& k) {
    Load();
    return S().values.count(k) > 0;
}
void Prefs::DeleteKey(const std::string& k) {
    Load();
    if (S().values.erase(k)) S().dirty = true;
}
void Prefs::DeleteAll() {
    Load();
    // Tested before the clear, which would hide whether there was anything to delete.
    if (!S().values.empty()) S().dirty = true;
    S().values.clear();
}

std::string Prefs::FilePath() {
    return Application::persistentDataPath() + "/.engine/prefs.json";
}

void Prefs::Save() {
    auto& s = S();
    if (!s.dirty) return;
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : s.values) {
        if (auto* i = std::get_if<int>(&v))
            j[k] = {{"t", "i"}, {"v", *i}};
        else if (auto* f = std::get_if<float>(&v))
            j[k] = {{"t", "f"}, {"v", FloatValue(*f)}};
        else
            j[k] = {{"t", "s"}, {"v", std::get<std::string>(v)}};
    }
    // Creating the folder and writing can both throw, so both sit inside the try, and dirty is
    // cleared only once the write has returned.
    try {
        std::filesystem::create_directories(std::filesystem::path(FilePath()).parent_path());
        // Strings are bytes to scripts; the file is JSON, so bytes that are no UTF-8 are stored as
        // U+FFFD, as the phone's engine would hold them, instead of failing every save from then on.
        WriteFileAtomic(FilePath(), j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        s.dirty = false;
    } catch (const std::exception& e) {
        // Kept dirty: the next frame tries again.
        Log::Error(std::string("Stored preferences not written: ") + e.what());
    }
}

// Unsaved changes are lost here; call Save first to keep them.
void Prefs::Unload() {
    S() = PrefsState{};
}

}  // namespace engine
