/*
 * Unpacks an archive in steps: the first Next opens the folder and the archive, each call works
 * through entries, and the last one closes and syncs. Standard exceptions raised on the way become
 * a logged error and a flag that is never cleared, so the caller checks failed() after Done.
 */
#include "startup/PatchUnpacker.h"

#include <fmt/format.h>

#include <chrono>
#include <exception>

#include "platform/engine/Log.h"

namespace jex {

PatchUnpacker::PatchUnpacker(std::string archive, std::string dir)
    : archive_(std::move(archive)), dir_(std::move(dir)) {}

PatchUnpacker::~PatchUnpacker() = default;

void PatchUnpacker::Fail(const std::string& why) {
    failed_ = true;
    engine::Log::Error(why);
}

// On either failure za_ stays null, which makes Next skip its loop and go straight to Finish.
void PatchUnpacker::Open() {
    opened_ = true;
    try {
        target_ = std::make_unique<UnpackTarget>(dir_);
    } catch (const std::exception& e) {
        Fail(fmt::format("cannot unpack {0}: {1}", archive_, e.what()));
        return;
    }
    int err = 0;
    za_.reset(zip_open(archive_.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err));
    if (!za_) {
        Fail(fmt::format("cannot open archive '{0}': {1}", archive_, engine::ZipErrorText(err)));
        return;
    }
    total_ = zip_get_num_entries(za_.get(), 0);
}

void PatchUnpacker::Finish() {
    done_ = true;
    if (za_) {
        // A read-only archive has nothing to write back; an error here is still the archive's.
        if (zip_close(za_.get()) != 0) {
            // A failed zip_close leaves the handle allocated, so its error text can still be read
            // and reset then frees it. A successful one has freed it already, hence the release.
            Fail(fmt::format("cannot close archive '{0}': {1}", archive_, zip_strerror(za_.get())));
        } else {
            za_.release();
        }
        za_.reset();
    }
    if (target_) {
        auto start = std::chrono::steady_clock::now();
        std::string unsynced = target_->Sync();
        syncSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!unsynced.empty()) Fail(unsynced);
    }
}

PatchUnpacker::Step PatchUnpacker::Next() {
    if (done_) return Step::Done;
    if (!opened_) Open();
    while (za_ && next_ < total_) {
        try {
            target_->Unpack(za_.get(), static_cast<zip_uint64_t>(next_));
        } catch (const std::exception& e) {
            Fail(e.what());
        }
        // Advances after a failed entry too, or the next turn would try the same one again.
        ++next_;
        // With 25 entries, Next returns Batch after 10 and 20, then unpacks the last 5 and returns
        // Done; batches_ ends at 2.
        if (++count_ % kEntriesPerBatch == 0) {
            ++batches_;
            return Step::Batch;
        }
    }
    Finish();
    return Step::Done;
}

}  // namespace jex
