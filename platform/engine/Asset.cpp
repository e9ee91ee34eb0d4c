#include "platform/engine/Asset.h"

#include <unordered_map>

#include "platform/engine/EngineInternal.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StaticReset.h"

namespace engine {

namespace {
constexpr std::uint32_t Bit(AssetKind k) {
    return 1u << static_cast<unsigned>(k);
}

// What each asset class is decoded from. Data assets and scenes are no loadable assets here: a
// scene is loaded by name through the scene manager.
struct ClassKinds {
    const char* name;
    std::uint32_t kinds;
};
constexpr ClassKinds kClasses[] = {
    {"Engine.Object", Bit(AssetKind::Text) | Bit(AssetKind::Texture) | Bit(AssetKind::Sprite) |
                          Bit(AssetKind::Audio) | Bit(AssetKind::Shader) | Bit(AssetKind::Template) |
                          Bit(AssetKind::Manifest)},
    {"Engine.TextAsset", Bit(AssetKind::Text)},
    {"Engine.Texture2D", Bit(AssetKind::Texture)},
    {"Engine.Sprite", Bit(AssetKind::Sprite)},
    {"Engine.AudioClip", Bit(AssetKind::Audio)},
    {"Engine.Shader", Bit(AssetKind::Shader)},
    {"Engine.AssetBundleManifest", Bit(AssetKind::Manifest)},
    {"Engine.SceneObject", Bit(AssetKind::Template)},
};

// Never freed itself: bundles that statics own release their assets while the process exits, in
// whatever order the statics go.
std::unordered_map<const Object*, std::unique_ptr<Object>>& Store() {
    static auto* store = new std::unordered_map<const Object*, std::unique_ptr<Object>>();
    static bool reset = RegisterStaticReset([] {
        auto doomed = std::move(*store);
        store->clear();
    });
    (void)reset;
    return *store;
}
}  // namespace

std::optional<AssetType> AssetType::Named(std::string_view name) {
    AssetType t;
    t.name_ = std::string(name);
    for (auto& c : kClasses)
        if (name == c.name) {
            t.kinds_ = c.kinds;
            return t;
        }
    if (const ComponentType* ct = ComponentRegistry::Find(t.name_)) {
        t.kinds_ = Bit(AssetKind::Template);
        t.component_ = ct;
        return t;
    }
    return std::nullopt;
}

Object* AssetType::Pick(Object* decoded) const {
    if (!decoded || !component_) return decoded;
    auto* root = dynamic_cast<SceneObject*>(decoded);
    return root ? root->GetComponent(component_) : nullptr;
}

Object* AdoptAssetObject(std::unique_ptr<Object> asset) {
    Object* raw = asset.get();
    if (raw) Store().emplace(raw, std::move(asset));
    return raw;
}

void ReleaseAsset(Object* asset) {
    if (!asset || !asset->alive()) return;
    auto& store = Store();
    if (auto it = store.find(asset); it != store.end()) {
        auto doomed = std::move(it->second);  // destroyed after the store lets go of it
        store.erase(it);
        return;
    }
    if (auto* o = dynamic_cast<SceneObject*>(asset); o && o->isPrototype()) {
        DispatchScope scope;
        EngineAccess::DestroyObjectNow(o);
    }
}

bool IsAsset(const Object* x) {
    if (!x || !x->alive()) return false;
    if (Store().count(x)) return true;
    if (auto* o = dynamic_cast<const SceneObject*>(x)) return o->isPrototype();
    if (auto* c = dynamic_cast<const Component*>(x))
        return c->sceneObject() && c->sceneObject()->isPrototype();
    return false;
}

}  // namespace engine
