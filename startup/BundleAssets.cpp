/*
 * Looks up a bundle's assets by name and type, decodes each on first use and keeps it in one
 * shared cache that owns the object. Callers get raw pointers, which stay good until the entry
 * leaves the cache. An entry leaves when its bundle is released together with its assets, when a
 * later lookup finds the bundle gone, or at a static reset. AssetRequest runs the same lookup from
 * a posted callback.
 */
#include "startup/BundleAssets.h"

#include <fmt/format.h>

#include <typeinfo>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"

namespace jex {

namespace {
// Assets decoded so far, each once, with the bundle they came from.
struct Decoded {
    engine::Ref<engine::AssetBundle> bundle;
    const engine::AssetBundle* from;  // identity only: the bundle may be gone
    std::size_t index;
    bool detached;  // its bundle was unloaded without its assets: it lives on
    std::unique_ptr<engine::Object> asset;
};
std::vector<Decoded>& Cache() {
    static std::vector<Decoded> c;
    return c;
}
const bool g_reset = engine::RegisterStaticReset([] { Cache().clear(); });

// Assets of bundles that went without being unloaded go with them.
void Prune() {
    std::erase_if(Cache(), [](const Decoded& d) { return !d.bundle && !d.detached; });
}

bool OfType(const engine::AssetInfo& info, const std::string& type) {
    return info.kind == engine::AssetKind::Manifest && type == kManifestType;
}

engine::Object* Decode(engine::AssetBundle& bundle, std::size_t index) {
    // The address alone does not identify a bundle, because a new one may be allocated where an
    // old one was; the live handle and the detached flag rule out such stale entries.
    for (auto& d : Cache())
        if (d.from == &bundle && d.bundle && !d.detached && d.index == index) return d.asset.get();
    const engine::AssetInfo& info = bundle.assets()[index];
    std::unique_ptr<engine::Object> asset;
    try {
        if (info.kind == engine::AssetKind::Manifest)
            asset = engine::AssetBundleManifest::FromJson(bundle.LoadData(index));
    } catch (const std::exception& e) {
        engine::Log::Error(
            fmt::format("asset {0} of {1} does not read: {2}", info.name, bundle.name(), e.what()));
        return nullptr;
    }
    if (!asset) return nullptr;
    asset->setName(info.name);
    engine::Object* raw = asset.get();
    // The raw pointer was taken before this move, which leaves the local asset empty.
    Cache().push_back({engine::Ref<engine::AssetBundle>(&bundle), &bundle, index, false, std::move(asset)});
    return raw;
}
}  // namespace

engine::Object* LoadBundleAsset(engine::AssetBundle& bundle, const std::string& name,
                                const std::string& type) {
    Prune();
    // The first entry matching both name and type wins; one with the right name but another type
    // is passed over.
    for (std::size_t i = 0; i < bundle.assets().size(); ++i)
        if (bundle.assets()[i].name == name && OfType(bundle.assets()[i], type)) return Decode(bundle, i);
    return nullptr;
}

std::vector<engine::Object*> LoadBundleAssets(engine::AssetBundle& bundle, const std::string& type) {
    Prune();
    std::vector<engine::Object*> out;
    for (std::size_t i = 0; i < bundle.assets().size(); ++i)
        if (OfType(bundle.assets()[i], type))
            if (engine::Object* a = Decode(bundle, i)) out.push_back(a);
    return out;
}

// The exact type is compared, so an object of a derived class gives null too.
engine::AssetBundleManifest* ManifestOf(engine::Object* asset) {
    return asset && typeid(*asset) == typeid(engine::AssetBundleManifest)
               ? static_cast<engine::AssetBundleManifest*>(asset)
               : nullptr;
}

void ReleaseBundleAssets(const engine::AssetBundle& bundle, bool unloadAllLoadedObjects) {
    // With false, the entries become detached and the erase below skips them; with true, they stay
    // attached and are destroyed there. Entries detached earlier are left alone either way.
    for (auto& d : Cache())
        if (d.from == &bundle && !d.detached) d.detached = !unloadAllLoadedObjects;
    std::erase_if(Cache(), [&](const Decoded& d) { return d.from == &bundle && !d.detached; });
}

AssetRequest::AssetRequest(Private, engine::AssetBundle& bundle, std::string name, std::string type)
    : bundle_(&bundle), name_(std::move(name)), type_(std::move(type)) {}

std::shared_ptr<AssetRequest> AssetRequest::Start(engine::AssetBundle& bundle, std::string name,
                                                  std::string type) {
    auto r = std::make_shared<AssetRequest>(Private{}, bundle, std::move(name), std::move(type));
    // The callback holds only a weak pointer, so a request dropped before it runs is never looked
    // up.
    engine::Engine::Post([weak = std::weak_ptr<AssetRequest>(r)] {
        if (auto self = weak.lock()) self->Complete();
    });
    return r;
}

void AssetRequest::Complete() {
    if (isDone()) return;
    // When the bundle has gone, the asset stays null but the request is still marked done, so
    // nobody waits forever.
    if (bundle_) asset_ = LoadBundleAsset(*bundle_, name_, type_);
    MarkDone();
}

}  // namespace jex
