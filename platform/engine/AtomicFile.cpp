#include "platform/engine/AtomicFile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/engine/StaticReset.h"

namespace engine {

namespace {

std::function<std::string()> g_testNames;
const bool g_reset = RegisterStaticReset([] { g_testNames = nullptr; });

// 8 bytes of the system's randomness. The engine's random source is seeded for repeatable runs, so a
// name drawn from it could be foreseen and planted.
std::uint64_t OsRandom() {
    std::uint64_t v = 0;
    auto* p = reinterpret_cast<unsigned char*>(&v);
    std::size_t got = 0;
    while (got < sizeof v) {
        ssize_t n = ::getrandom(p + got, sizeof v - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Kernels before getrandom: the same pool through the device.
            UniqueFd dev(::open("/dev/urandom", O_RDONLY | O_CLOEXEC));
            if (!dev || ::read(dev.get(), p, sizeof v) != static_cast<ssize_t>(sizeof v))
                throw std::system_error(errno, std::generic_category(), "no system randomness");
            return v;
        }
        got += static_cast<std::size_t>(n);
    }
    return v;
}

std::string TemporaryName() {
    if (g_testNames) return g_testNames();
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::uint64_t r = OsRandom();
    std::string name(kTemporaryPrefix);
    for (int i = 0; i < 12; ++i, r /= 36) name += kDigits[r % 36];
    return name;
}

std::pair<std::string, std::string> SplitPath(const std::string& path) {
    std::filesystem::path p(path);
    std::string dir = p.parent_path().string();
    return {dir.empty() ? "." : dir, p.filename().string()};
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(const std::string& path, unsigned mode) : shown_(path) {
    auto [dir, name] = SplitPath(path);
    name_ = std::move(name);
    if (name_.empty()) Fail("cannot write", EISDIR);
    dir_.reset(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir_) Fail("cannot open the folder of", errno);
    Begin(mode);
}

AtomicFileWriter::AtomicFileWriter(int dirFd, std::string name, std::string shown, unsigned mode)
    : name_(std::move(name)), shown_(std::move(shown)) {
    dir_.reset(::fcntl(dirFd, F_DUPFD_CLOEXEC, 0));
    if (!dir_) Fail("cannot open the folder of", errno);
    Begin(mode);
}

void AtomicFileWriter::Begin(unsigned mode) {
    // A name that exists is passed over: 100 of them in a row means something else is wrong.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string tmp = TemporaryName();
        int fd = ::openat(dir_.get(), tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          static_cast<mode_t>(mode));
        if (fd >= 0) {
            file_.reset(fd);
            tmp_ = std::move(tmp);
            return;
        }
        if (errno != EEXIST) Fail("cannot create a temporary file for", errno);
    }
    Fail("cannot create a temporary file for", EEXIST);
}

AtomicFileWriter::~AtomicFileWriter() {
    Abandon();
}

void AtomicFileWriter::Abandon() noexcept {
    file_.reset();
    if (!tmp_.empty()) ::unlinkat(dir_.get(), tmp_.c_str(), 0);
    tmp_.clear();
}

void AtomicFileWriter::Fail(const char* what, int err) {
    Abandon();
    throw std::system_error(err, std::generic_category(), std::string(what) + " " + shown_);
}

void AtomicFileWriter::Write(std::span<const std::uint8_t> bytes) {
    if (!file_) Fail("cannot write (already committed or abandoned)", EBADF);
    while (!bytes.empty()) {
        ssize_t n = ::write(file_.get(), bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("cannot write", errno);
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
}

void AtomicFileWriter::Commit(Sync sync) {
    if (!file_) Fail("cannot commit (already committed or abandoned)", EBADF);
    if (sync == Sync::Now && ::fsync(file_.get()) != 0) Fail("cannot sync", errno);
    // Unsynced, the new version's data at least starts on its way to the disk now, so that the
    // caller's later sync has little left to wait for.
    if (sync == Sync::Later) ::sync_file_range(file_.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
    if (::close(file_.release()) != 0) Fail("cannot close", errno);
    if (::renameat(dir_.get(), tmp_.c_str(), dir_.get(), name_.c_str()) != 0) Fail("cannot replace", errno);
    tmp_.clear();
    // The rename is durable only once the folder's entry is on disk. The new version is in place
    // whatever this says, so a failure here is no failure to replace.
    if (sync == Sync::Now) ::fsync(dir_.get());
}

void AtomicFileWriter::SetTemporaryNamesForTests(std::function<std::string()> next) {
    g_testNames = std::move(next);
}

void WriteFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes, unsigned mode) {
    AtomicFileWriter w(path, mode);
    w.Write(bytes);
    w.Commit();
}

void WriteFileAtomic(const std::string& path, const std::string& text, unsigned mode) {
    WriteFileAtomic(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), mode);
}

}  // namespace engine
