/*
 * Loads the packet library on demand and forwards each api call to a function looked up in it. A
 * call goes through Function, which returns the kept address or, under the lock, opens the library
 * and resolves the name. The decode and encode wrappers add size checks and copy the result into a
 * vector the caller owns. One process-wide Library holds the handle, the addresses and the test
 * path, and a registered static reset restores it between tests.
 */
#include "net/PbprocApi.h"

#include <dlfcn.h>
#include <fmt/format.h>

#include <array>
#include <atomic>
#include <climits>
#include <filesystem>
#include <mutex>
#include <stdexcept>

#include "platform/engine/StaticReset.h"

namespace jex::pbproc {

namespace {

// The values index both kNames and Library::functions, so a new entry needs its name at the same
// position, before kSlots.
enum Slot { kLittleEndian, kExpectedFlag, kCompress, kMagic, kDelete, kDecode, kEncode, kSlots };
constexpr std::array<const char*, kSlots> kNames = {"pbproc_set_little_endian",
                                                    "pbproc_set_expected_flag",
                                                    "pbproc_set_encode_compress",
                                                    "pbproc_set_magic_code",
                                                    "pbproc_delete_array",
                                                    "pbproc_decode",
                                                    "pbproc_encode"};

struct Library {
    // Guards the handle and both paths. The function addresses are atomic because Function reads
    // them first without the lock.
    std::mutex mutex;
    void* handle = nullptr;
    std::string loadedFrom;
    std::string testPath;
    std::array<std::atomic<void*>, kSlots> functions{};

    // The caller holds the lock. The addresses are cleared before dlclose, since they point into
    // the library being unloaded. testPath stays, so callers decide where the next load looks.
    void Forget() {
        for (auto& f : functions) f = nullptr;
        if (handle) dlclose(handle);
        handle = nullptr;
        loadedFrom.clear();
    }
};

// Built on first use, so static initialisers in other files can reach it in any order.
Library& Lib() {
    static Library lib;
    return lib;
}

std::filesystem::path ProgramFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        throw std::runtime_error(fmt::format("The packet library {0} cannot be found: {1}", api::pbprocdll,
                                             "the program's own path is unknown"));
    return exe.parent_path();
}

// Under the library's lock.
void Open(Library& lib) {
    std::vector<std::string> candidates =
        lib.testPath.empty() ? api::LibraryCandidates() : std::vector<std::string>{lib.testPath};
    for (const auto& path : candidates) {
        std::error_code ec;
        // Only an absent file moves the search on. A file that exists but does not load throws at
        // once, so a broken copy in the first place is not hidden by one in the second.
        if (!std::filesystem::exists(path, ec)) continue;
        // RTLD_NOW makes unresolved symbols fail here instead of in the middle of a later call;
        // RTLD_LOCAL keeps the library's symbols out of later lookups by other libraries.
        void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!h) {
            const char* why = dlerror();
            throw std::runtime_error(fmt::format("The packet library {0} cannot be loaded from {1}: {2}",
                                                 api::pbprocdll, path, why ? why : "unknown error"));
        }
        // Set only on success: after a failure the handle is still null and the next call searches
        // again.
        lib.handle = h;
        lib.loadedFrom = path;
        return;
    }
    std::string tried;
    for (const auto& c : candidates) tried += (tried.empty() ? "" : ", ") + c;
    throw std::runtime_error(
        fmt::format("The packet library {0} is missing (looked for {1})", api::pbprocdll, tried));
}

// Fn must match the exported function's real signature; dlsym returns a bare address, so neither
// compiler nor loader notices a mismatch.
template <class Fn>
Fn Function(Slot slot) {
    auto& lib = Lib();
    // The usual path once a function is known. The acquire load pairs with the release store
    // below.
    if (void* f = lib.functions[slot].load(std::memory_order_acquire)) return reinterpret_cast<Fn>(f);
    std::lock_guard lock(lib.mutex);
    if (!lib.handle) Open(lib);
    dlerror();
    void* f = dlsym(lib.handle, kNames[slot]);
    if (!f)
        throw std::runtime_error(fmt::format("The packet library {0} has no function {1} ({2})",
                                             api::pbprocdll, kNames[slot], lib.loadedFrom));
    lib.functions[slot].store(f, std::memory_order_release);
    return reinterpret_cast<Fn>(f);
}

// With a test path set, the library is dropped and the next call loads from the usual places.
// Otherwise a loaded library stays loaded and only its four settings go back; if none is loaded
// there is nothing to do.
void ResetLibrary() {
    auto& lib = Lib();
    std::lock_guard lock(lib.mutex);
    if (!lib.testPath.empty()) {
        lib.testPath.clear();
        lib.Forget();
        return;
    }
    if (!lib.handle) return;
    // The library's settings are the process's: every test starts from the defaults.
    auto set = [&](Slot s) { return dlsym(lib.handle, kNames[s]); };
    // Looked up directly because Function would take the mutex already held here. A setter the
    // library lacks is skipped instead of throwing.
    if (auto f = reinterpret_cast<void (*)(bool)>(set(kLittleEndian))) f(true);
    if (auto f = reinterpret_cast<void (*)(std::uint8_t)>(set(kExpectedFlag))) f(0);
    if (auto f = reinterpret_cast<void (*)(bool)>(set(kCompress))) f(false);
    if (auto f = reinterpret_cast<void (*)(std::uint8_t)>(set(kMagic))) f(0);
}

const bool g_reset = engine::RegisterStaticReset(ResetLibrary);

}  // namespace

void api::pbproc_set_little_endian(bool little_endian) {
    Function<void (*)(bool)>(kLittleEndian)(little_endian);
}
void api::pbproc_set_expected_flag(std::uint8_t flag) {
    Function<void (*)(std::uint8_t)>(kExpectedFlag)(flag);
}
void api::pbproc_set_encode_compress(bool compress) {
    Function<void (*)(bool)>(kCompress)(compress);
}
void api::pbproc_set_magic_code(std::uint8_t code) {
    Function<void (*)(std::uint8_t)>(kMagic)(code);
}
void api::pbproc_delete_array(void* p) {
    Function<void (*)(void*)>(kDelete)(p);
}
void* api::pbproc_decode(const std::uint8_t* message, int messagelen, int* decoded_len,
                         std::uint16_t* messageid, std::uint16_t* message_index) {
    using Fn = void* (*)(const std::uint8_t*, int, int*, std::uint16_t*, std::uint16_t*);
    return Function<Fn>(kDecode)(message, messagelen, decoded_len, messageid, message_index);
}
void* api::pbproc_encode(const std::uint8_t* src, int srclen, int* encoded_len, std::uint16_t messageid,
                         std::uint16_t message_index) {
    using Fn = void* (*)(const std::uint8_t*, int, int*, std::uint16_t, std::uint16_t);
    return Function<Fn>(kEncode)(src, srclen, encoded_len, messageid, message_index);
}

std::optional<std::vector<std::uint8_t>> api::decode(std::span<const std::uint8_t> message,
                                                     std::uint16_t& messageid, std::uint16_t& message_index) {
    // Cleared first, so the caller gets zeros and not stale values even when the size check
    // returns before the library is called.
    messageid = 0;
    message_index = 0;
    if (message.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    int len = 0;
    void* p =
        pbproc_decode(message.data(), static_cast<int>(message.size()), &len, &messageid, &message_index);
    // A length of 0 with a valid pointer is a success and gives an empty vector, which differs
    // from none.
    if (!p || len < 0) return std::nullopt;
    auto* bytes = static_cast<const std::uint8_t*>(p);
    return std::vector<std::uint8_t>(bytes, bytes + len);
}

std::optional<std::vector<std::uint8_t>> api::encode(std::span<const std::uint8_t> src,
                                                     std::uint16_t messageid, std::uint16_t message_index) {
    // The library takes an int length; a larger size would be cut or turn negative in the cast
    // below.
    if (src.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    int len = 0;
    void* p = pbproc_encode(src.data(), static_cast<int>(src.size()), &len, messageid, message_index);
    if (!p || len < 0) return std::nullopt;
    auto* bytes = static_cast<const std::uint8_t*>(p);
    return std::vector<std::uint8_t>(bytes, bytes + len);
}

// For a program at /b/bin/game the list is /b/bin/libpbproc.so, then /b/lib/libpbproc.so. Throws
// when the program's own path cannot be read.
std::vector<std::string> api::LibraryCandidates() {
    const std::string file = std::string(pbprocdll) + ".so";
    const auto folder = ProgramFolder();
    return {(folder / file).string(), (folder.parent_path() / "lib" / file).string()};
}

void api::UseLibraryForTests(std::string path) {
    auto& lib = Lib();
    std::lock_guard lock(lib.mutex);
    // Without this the kept addresses would go on serving calls from the old library, and the new
    // path would not be looked at.
    lib.Forget();
    lib.testPath = std::move(path);
}

}  // namespace jex::pbproc
