#pragma once
// The unpacking of a downloaded patch archive into the local platform folder, entry by entry in
// stored order, ten entries between two frames. Every entry passes the checks of UnpackTarget and
// streams into a new version of its file, renamed into place once read whole; an entry that is
// refused or damaged fails alone (its error goes to the engine's log) and the others go on. Before
// the last step returns, everything put in place is synced, so the caller may then store the
// version key.
//
//   PatchUnpacker unpacker(PatchArchive::LocalFile(kind), target);
//   while (unpacker.Next() == PatchUnpacker::Step::Batch) {
//       status = "..." + std::to_string(unpacker.batches());
//       co_await engine::WaitForEndOfFrame{};
//   }
//   if (unpacker.failed()) ... the fail step; else store the version
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/UnpackTarget.h"
#include "platform/engine/ZipSupport.h"

namespace jex {

class PatchUnpacker {
  public:
    static constexpr int kEntriesPerBatch = 10;
    enum class Step {
        Batch,  // ten more entries were counted: give the frame back, then call Next again
        Done,   // the archive is closed and what was unpacked is on disk
    };

    // Nothing is touched until the first Next.
    PatchUnpacker(std::string archive, std::string dir);
    ~PatchUnpacker();
    PatchUnpacker(const PatchUnpacker&) = delete;
    PatchUnpacker& operator=(const PatchUnpacker&) = delete;

    // Unpacks entries until the count reaches the next multiple of ten or the archive ends. An
    // archive or a folder that cannot be opened fails the unpacking at once (Done, failed).
    Step Next();

    // Some entry failed, or the archive, the folder, its closing or the sync did.
    bool failed() const { return failed_; }
    bool done() const { return done_; }
    int entries() const { return count_; }  // counted so far, failed ones too
    int batches() const { return batches_; }
    // Wall-clock seconds the final sync took.
    double syncSeconds() const { return syncSeconds_; }

  private:
    void Open();
    void Finish();
    void Fail(const std::string& why);

    std::string archive_;
    std::string dir_;
    engine::ZipPtr za_;
    std::unique_ptr<UnpackTarget> target_;
    std::int64_t total_ = 0;
    std::int64_t next_ = 0;
    bool opened_ = false;
    bool done_ = false;
    bool failed_ = false;
    int count_ = 0;
    int batches_ = 0;
    double syncSeconds_ = 0;
};

}  // namespace jex
