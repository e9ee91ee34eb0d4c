#pragma once
// The asynchronous requests of asset bundles: opening a bundle file, and loading assets from an
// open bundle. Each is done in the input step of the frame after it was made (progress 0 until
// then, 1 after), and a routine or a script waits on it as on any operation.
//
//   auto open = AssetBundle::LoadFromFileAsync(path);
//   co_await open;                                        // a frame later
//   if (AssetBundle* b = open->assetBundle()) { auto load = b->LoadAssetAsync("icon", AssetType::Any()); ...
//   }
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/AsyncOperation.h"

namespace engine {

class AssetBundleCreateRequest : public AsyncOperation {
  public:
    // The bundle once done; null before, when the file gave none, and once the request's owner
    // (who took it) has released it.
    AssetBundle* assetBundle() const { return bundle_ ? bundle_.get() : taken_.get(); }
    // The bundle for an owner of its own (the asset bundle manager's record); the request still
    // reads it while that owner keeps it.
    std::unique_ptr<AssetBundle> TakeAssetBundle();
    // Why the file gave no bundle; empty while none.
    const std::string& error() const { return error_; }
    // Opens the file now when it has not been opened yet, so that a synchronous load of the same
    // bundle takes this request over instead of opening the file a second time.
    void CompleteNow();

  private:
    friend class AssetBundle;
    std::string path_;
    std::unique_ptr<AssetBundle> bundle_;
    Ref<AssetBundle> taken_;
    std::string error_;
};

class AssetBundleRequest : public AsyncOperation {
  public:
    // The asset once done (null before, and when there was none).
    Object* asset() const { return asset_.get(); }
    // Every asset of an all-assets request; the one asset of a named request.
    std::vector<Object*> allAssets() const;

  private:
    friend class AssetBundle;
    Ref<Object> asset_;
    std::vector<Ref<Object>> all_;
};

}  // namespace engine
