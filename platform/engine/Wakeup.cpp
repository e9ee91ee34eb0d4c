#include "platform/engine/Wakeup.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/engine/StaticReset.h"

namespace engine {

namespace {
// Both lock-free, so the signal handler may touch them.
std::atomic<bool> g_raised{false};
std::atomic<int> g_fd{-1};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

void Signal(int fd) noexcept {
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(fd, &one, sizeof one);  // a full counter is readable anyway
}

// Tests raise it; the next test starts unraised.
const bool g_reset = RegisterStaticReset([] {
    g_raised = false;
    int fd = g_fd.load();
    if (fd >= 0) {
        std::uint64_t drained = 0;
        [[maybe_unused]] ssize_t n = ::read(fd, &drained, sizeof drained);
    }
});
}  // namespace

void Wakeup::Raise() noexcept {
    g_raised.store(true);
    int fd = g_fd.load();
    if (fd >= 0) Signal(fd);
}

bool Wakeup::raised() noexcept {
    return g_raised.load();
}

int Wakeup::fd() {
    if (int fd = g_fd.load(); fd >= 0) return fd;
    static std::mutex making;
    std::lock_guard lock(making);
    if (int fd = g_fd.load(); fd >= 0) return fd;
    int fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd < 0) return -1;
    g_fd.store(fd);
    // A raise that came before the descriptor existed found nothing to write to.
    if (g_raised.load()) Signal(fd);
    return fd;
}

void Wakeup::SleepUntil(std::chrono::steady_clock::time_point deadline) {
    using namespace std::chrono;
    for (;;) {
        if (raised()) return;
        auto now = steady_clock::now();
        if (now >= deadline) return;
        int wake = fd();
        if (wake < 0) {
            // No descriptor: short sleeps, so that a raise is still seen soon.
            std::this_thread::sleep_until(std::min(deadline, now + milliseconds(50)));
            continue;
        }
        // Rounded up, so the poll never returns before the deadline for lack of resolution.
        auto ms = ceil<milliseconds>(deadline - now).count();
        pollfd p{wake, POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(std::min<long long>(ms, INT_MAX)));
    }
}

}  // namespace engine
