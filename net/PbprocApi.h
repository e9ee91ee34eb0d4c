#pragma once
// The bridge to the packet library "libpbproc" (platform/pbproc), which builds and reads the server
// frames. The library is loaded by name at run time, never linked: from the program's own folder,
// else from lib/ beside that folder (every program of the build sits one folder below the build
// root, the library in <build>/lib). No search path and no environment variable decide which file
// is loaded. Each function is looked up on its first call and kept; a missing library or function
// fails that call with a std::runtime_error naming it.
//
// Main loop only: the results of the raw decode and encode point into the library's per-thread
// buffer, valid until the next call. The wrappers copy them out.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace jex::pbproc {

class api {
  public:
    static constexpr const char* pbprocdll = "libpbproc";

    // The library's own functions.
    static void pbproc_set_little_endian(bool little_endian);
    static void pbproc_set_expected_flag(std::uint8_t flag);
    static void pbproc_set_encode_compress(bool compress);
    static void pbproc_set_magic_code(std::uint8_t code);
    static void pbproc_delete_array(void* p);
    static void* pbproc_decode(const std::uint8_t* message, int messagelen, int* decoded_len,
                               std::uint16_t* messageid, std::uint16_t* message_index);
    static void* pbproc_encode(const std::uint8_t* src, int srclen, int* encoded_len, std::uint16_t messageid,
                               std::uint16_t message_index);

    // The body of one whole frame (header included), or none when the library refuses it; the id
    // and index are what the library wrote (0 when it wrote nothing), also for a refused frame.
    static std::optional<std::vector<std::uint8_t>> decode(std::span<const std::uint8_t> message,
                                                           std::uint16_t& messageid,
                                                           std::uint16_t& message_index);
    // One whole frame carrying src, or none when the library refuses it.
    static std::optional<std::vector<std::uint8_t>> encode(std::span<const std::uint8_t> src,
                                                           std::uint16_t messageid,
                                                           std::uint16_t message_index);

    // The places the library is looked for, in order.
    static std::vector<std::string> LibraryCandidates();
    // Tests: the next call loads this file instead (empty: the usual places again); what was loaded
    // is forgotten. The static reset goes back to the usual places and the library's defaults.
    static void UseLibraryForTests(std::string path);
};

}  // namespace jex::pbproc
