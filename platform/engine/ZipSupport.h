#pragma once
// The few libzip pieces that every reader and writer of zip archives here needs.
#include <zip.h>

#include <memory>
#include <string>

namespace engine {

// Closing without writing: an archive opened for reading, or one whose writing failed.
struct ZipDiscarder {
    void operator()(zip_t* z) const {
        if (z) zip_discard(z);
    }
};
using ZipPtr = std::unique_ptr<zip_t, ZipDiscarder>;

struct ZipFileCloser {
    void operator()(zip_file_t* f) const {
        if (f) zip_fclose(f);
    }
};

inline std::string ZipErrorText(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    std::string s = zip_error_strerror(&e);
    zip_error_fini(&e);
    return s;
}

}  // namespace engine
