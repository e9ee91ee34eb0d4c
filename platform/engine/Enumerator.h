#pragma once
// Work that a routine waits on by asking it, once a frame, whether it is still under way: the
// asset bundle manager's operations are such steps, and scripts drive operations of their own.
//
//   class Countdown : public engine::Enumerator {
//       int left_ = 3;
//     public:
//       bool MoveNext() override { return --left_ > 0; }
//   };
//   co_await std::make_shared<Countdown>();   // resumes in the frame whose MoveNext() is false
#include <memory>

namespace engine {

class Enumerator {
  public:
    virtual ~Enumerator() = default;
    // True while the work is under way. A routine waiting on it calls this in the routines step of
    // every frame after the one in which it began to wait, and resumes in the first one that
    // returns false. An exception out of it ends the waiting routine, which is logged.
    virtual bool MoveNext() = 0;
};

using EnumeratorPtr = std::shared_ptr<Enumerator>;

}  // namespace engine
