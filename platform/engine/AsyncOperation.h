#pragma once
// A request that finishes on a later frame: bundle, asset, scene loads and web requests.
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class AsyncOperation {
  public:
    virtual ~AsyncOperation() = default;

    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : progress_; }
    void SetProgress(float p) { progress_ = p; }
    int priority = 0;
    bool allowSceneActivation = true;

    // Called once, on the main loop, when the operation finishes (at once when it already has).
    void OnCompleted(std::function<void(AsyncOperation&)> fn);

    // Marks the operation finished and runs its completion callbacks.
    void MarkDone();

  private:
    bool done_ = false;
    float progress_ = 0;
    std::vector<std::function<void(AsyncOperation&)>> completed_;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace engine
