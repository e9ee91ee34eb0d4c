#include "platform/engine/Prefs.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <variant>

#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"

namespace engine {

namespace {
using Value = std::variant<int, float, std::string>;
struct PrefsState {
    bool loaded = false;
    bool dirty = false;
    std::map<std::string, Value> values;
};
PrefsState& S() {
    static PrefsState s;
    return s;
}
const bool g_reset = RegisterStaticReset([] { S() = PrefsState{}; });

void Load() {
    auto& s = S();
    if (s.loaded) return;
    s.loaded = true;
    s.values.clear();
    std::ifstream in(Prefs::FilePath(), std::ios::binary);
    if (!in) return;
    try {
        auto j = nlohmann::json::parse(in);
        for (auto& [k, v] : j.items()) {
            const std::string t = v.at("t").get<std::string>();
            if (t == "i")
                s.values[k] = v.at("v").get<int>();
            else if (t == "f")
                s.values[k] = v.at("v").get<float>();
            else
                s.values[k] = v.at("v").get<std::string>();
        }
    } catch (const std::exception& e) {
        // A damaged file must not stop the game; its values are lost, so say so.
        Log::Error(std::string("Stored preferences unreadable, starting empty: ") + e.what());
        s.values.clear();
    }
}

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
            j[k] = {{"t", "f"}, {"v", *f}};
        else
            j[k] = {{"t", "s"}, {"v", std::get<std::string>(v)}};
    }
    try {
        std::filesystem::create_directories(std::filesystem::path(FilePath()).parent_path());
        WriteFileAtomic(FilePath(), j.dump());
        s.dirty = false;
    } catch (const std::exception& e) {
        // Kept dirty: the next frame tries again.
        Log::Error(std::string("Stored preferences not written: ") + e.what());
    }
}

void Prefs::Unload() {
    S() = PrefsState{};
}

}  // namespace engine
