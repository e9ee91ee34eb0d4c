#include "platform/engine/Resources.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

#include "platform/engine/Application.h"
#include "platform/engine/Asset.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Base64.h"
#include "platform/engine/Log.h"
#include "platform/engine/ObjectTemplate.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/TextAsset.h"
#include "platform/engine/Texture2D.h"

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

// Decoded resources by name and kind, for the run (packaged files do not change under it).
std::map<std::pair<std::string, AssetKind>, Ref<Object>>& Cache() {
    static std::map<std::pair<std::string, AssetKind>, Ref<Object>> cache;
    static bool reset = RegisterStaticReset([] { cache.clear(); });
    (void)reset;
    return cache;
}

// The asset of kind from its file, or null when there is no such file; throws when it does not decode.
Object* Decode(const std::string& name, AssetKind kind) {
    switch (kind) {
        case AssetKind::Text: {
            auto b = Resources::LoadBytes(name);
            return b ? AdoptAsset(std::make_unique<TextAsset>(std::move(*b))) : nullptr;
        }
        case AssetKind::Template: {
            auto b = ReadFile(Base(name) + ".json");
            if (!b) return nullptr;
            auto lookup = [](std::string_view bundle, std::string_view asset, const AssetType& t) -> Object* {
                if (bundle.empty()) return Resources::Load(std::string(asset), t);
                AssetBundle* open = AssetBundle::FindOpen(bundle);
                return open ? open->LoadAsset(asset, t) : nullptr;
            };
            return ObjectTemplate::Read(ParseAssetJson(*b, name + ".json"), lookup, "resources/" + name);
        }
        case AssetKind::Texture: {
            auto b = ReadFile(Base(name) + ".png");
            return b ? AdoptAsset(Texture2D::FromPng(*b)) : nullptr;
        }
        case AssetKind::Sprite: {
            // The sprite of a packaged PNG is the whole of the texture that the PNG also is.
            auto* tex = dynamic_cast<Texture2D*>(Resources::Load(name, AssetType::Of<Texture2D>()));
            if (!tex) return nullptr;
            Rect whole{0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())};
            return AdoptAsset(std::make_unique<Sprite>(tex, whole, Vector2{0.5f, 0.5f}));
        }
        default:
            return nullptr;
    }
}
}  // namespace

Object* Resources::Load(const std::string& name, const AssetType& type) {
    if (!SafeName(name)) return nullptr;
    for (AssetKind kind : {AssetKind::Text, AssetKind::Template, AssetKind::Texture, AssetKind::Sprite}) {
        if (!type.Takes(kind)) continue;
        auto key = std::make_pair(name, kind);
        auto& cache = Cache();
        Object* found = nullptr;
        if (auto it = cache.find(key); it != cache.end()) {
            found = it->second.get();
        } else {
            try {
                found = Decode(name, kind);
            } catch (const std::exception& e) {
                Log::Error("Resource " + name + " does not load: " + e.what());
                continue;
            }
            if (!found) continue;
            if (kind != AssetKind::Template) found->setName(name);
            cache.emplace(key, Ref<Object>(found));
        }
        if (Object* picked = type.Pick(found)) return picked;
    }
    return nullptr;
}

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
