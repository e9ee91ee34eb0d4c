#include "platform/engine/Resources.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/engine/Application.h"
#include "platform/engine/Base64.h"

namespace engine {

namespace {
bool SafeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    for (auto& part : std::filesystem::path(name))
        if (part == "..") return false;
    return true;
}

std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string Base(const std::string& name) {
    return Application::dataPath() + "/resources/" + name;
}
}  // namespace

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(const std::string& name) {
    if (!SafeName(name)) return std::nullopt;
    for (const char* ext : {".txt", ".bytes"})
        if (auto b = ReadFile(Base(name) + ext)) return b;
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& name) {
    auto b = LoadBytes(name);
    if (!b) return std::nullopt;
    return std::string(b->begin(), b->end());
}

std::optional<nlohmann::json> Resources::LoadData(const std::string& name) {
    if (!SafeName(name)) return std::nullopt;
    auto b = ReadFile(Base(name) + ".json");
    if (!b) return std::nullopt;
    return nlohmann::json::parse(b->begin(), b->end());
}

std::vector<std::uint8_t> Resources::BytesField(const nlohmann::json& data, const std::string& field) {
    if (!data.contains(field) || !data[field].is_string())
        throw std::runtime_error("data asset has no byte field " + field);
    return Base64Decode(data[field].get<std::string>());
}

}  // namespace engine
