#include "startup/BundleAssets.h"

#include "platform/engine/Engine.h"

namespace jex {

engine::Object* LoadBundleAsset(engine::AssetBundle& /*bundle*/, const std::string& /*name*/,
                                const std::string& /*type*/) {
    return nullptr;
}

const engine::AssetBundleManifest* ManifestOf(const engine::Object* /*asset*/) {
    return nullptr;
}

std::vector<engine::Object*> LoadBundleAssets(engine::AssetBundle& /*bundle*/, const std::string& /*type*/) {
    return {};
}

AssetRequest::AssetRequest(Private, engine::AssetBundle& bundle, std::string name, std::string type)
    : bundle_(&bundle), name_(std::move(name)), type_(std::move(type)) {}

std::shared_ptr<AssetRequest> AssetRequest::Start(engine::AssetBundle& bundle, std::string name,
                                                  std::string type) {
    auto r = std::make_shared<AssetRequest>(Private{}, bundle, std::move(name), std::move(type));
    engine::Engine::Post([weak = std::weak_ptr<AssetRequest>(r)] {
        if (auto self = weak.lock()) self->Complete();
    });
    return r;
}

void AssetRequest::Complete() {
    if (isDone()) return;
    if (bundle_) asset_ = LoadBundleAsset(*bundle_, name_, type_);
    MarkDone();
}

}  // namespace jex
