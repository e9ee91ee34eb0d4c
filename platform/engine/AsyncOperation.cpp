/*
 * Keeps callbacks until MarkDone runs them in order of registration; later ones run immediately.
 */
#include "platform/engine/AsyncOperation.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> fn) {
    if (done_) {
        fn(*this);
        return;
    }
    completed_.push_back(std::move(fn));
}

void AsyncOperation::MarkDone() {
    if (done_) return;
    done_ = true;
    progress_ = 1.0f;
    // With done_ already set, a callback may register another without touching this list.
    auto callbacks = std::move(completed_);
    completed_.clear();
    for (auto& fn : callbacks) fn(*this);
}

}  // namespace engine
