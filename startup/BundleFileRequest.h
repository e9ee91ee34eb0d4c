#pragma once
// The asynchronous open of a bundle file, as the manager's bundle loads start it: the file is read in
// the input step of the next frame, where the engine's asynchronous requests finish.
#include <memory>
#include <string>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/AsyncOperation.h"

namespace jex {

class BundleFileRequest : public engine::AsyncOperation {
    struct Private {};

  public:
    BundleFileRequest(Private, std::string path) : path_(std::move(path)) {}
    static std::shared_ptr<BundleFileRequest> Start(std::string path);

    // Opens the file now, when it has not been opened yet: a synchronous load of the same bundle
    // takes the request over instead of opening the file a second time.
    void CompleteNow();
    // The bundle, handed over once; null when the file gave none (why() then says why).
    std::unique_ptr<engine::AssetBundle> TakeBundle() { return std::move(bundle_); }
    const std::string& why() const { return why_; }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    std::unique_ptr<engine::AssetBundle> bundle_;
    std::string why_;
};

}  // namespace jex
