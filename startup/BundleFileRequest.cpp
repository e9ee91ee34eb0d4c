#include "startup/BundleFileRequest.h"

#include "platform/engine/Engine.h"

namespace jex {

std::shared_ptr<BundleFileRequest> BundleFileRequest::Start(std::string path) {
    auto r = std::make_shared<BundleFileRequest>(Private{}, std::move(path));
    // A request nobody holds any more is not opened at all.
    engine::Engine::Post([weak = std::weak_ptr<BundleFileRequest>(r)] {
        if (auto self = weak.lock()) self->CompleteNow();
    });
    return r;
}

void BundleFileRequest::CompleteNow() {
    if (isDone()) return;
    try {
        bundle_ = engine::AssetBundle::LoadFromFile(path_);
    } catch (const std::exception& e) {
        why_ = e.what();
    }
    MarkDone();
}

}  // namespace jex
