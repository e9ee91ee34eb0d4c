#pragma once
// The manager's pending operations. Each is a resumable step: Update() advances it (true while it
// must stay in the manager's pending list), and as an enumerator MoveNext() is true until it is
// done, so that routines (co_await on the operation) and scripts wait on it by polling.
//
// A failed operation is done: its error is readable (empty while there is none) and whatever it
// loads is null. Nothing waits on a failure for ever.
#include <string>

#include "platform/engine/Enumerator.h"

namespace jex {

class AssetBundleLoadOperation : public engine::Enumerator {
  public:
    virtual ~AssetBundleLoadOperation() = default;

    // The enumerator's face: no current value, true until the operation is done, no reset.
    virtual std::nullptr_t Current() const { return nullptr; }
    bool MoveNext() override { return !IsDone(); }
    virtual void Reset() {}
    virtual bool Update() = 0;
    virtual bool IsDone() const = 0;
    // 0..1; an operation without a request of its own is 1 once it is done.
    virtual float progress() const { return IsDone() ? 1.0f : 0.0f; }

    bool failed() const { return !error.empty(); }
    // Ends the operation with why as its error (the first error stays).
    virtual void Fail(const std::string& why);

    std::string error;
};

}  // namespace jex
