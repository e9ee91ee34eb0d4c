/* libpbproc: builds and reads the game server's frames. A shared library that the system loads by
 * name at run time and calls through these seven functions (C calling convention).
 *
 * A frame is an 8-byte header and a body:
 *
 *   offset  size  field
 *   0       1     0x1C, always
 *   1       2     body length L as sent, unsigned, little-endian
 *   3       2     message id, in the set byte order
 *   5       2     message index, in the set byte order
 *   7       1     bit 7: the body is zlib-compressed; bits 0-6: the expected-flag field
 *   8       L     body
 *
 * Settings (per process, defaults in brackets): the byte order of the id and the index [little-
 * endian], the expected flag written into and required of byte 7 [0], whether encode compresses
 * [no], and the magic code XORed over every body byte as sent, after compression [0: none]. The
 * flag field has 7 bits: while the expected flag is above 0x7F no frame can carry it, so encode and
 * decode refuse every frame until a fitting one is set.
 *
 * Results live in a buffer of the calling thread that the library reuses: a pointer handed out is
 * valid until that thread's next encode, decode or delete, and the caller copies what it keeps.
 * pbproc_delete_array of the calling thread's last result releases that buffer's memory; for any
 * other pointer (null, another thread's, an older one) it does nothing. */
#ifndef PLATFORM_PBPROC_PBPROC_H
#define PLATFORM_PBPROC_PBPROC_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#else
#include <stdbool.h>
#endif

#define PBPROC_API __attribute__((visibility("default")))

enum {
    PBPROC_HEADER_FLAG = 0x1C,
    PBPROC_HEADER_LEN = 8,
    PBPROC_MAX_BODY = 65535,          /* as sent, after compression */
    PBPROC_MAX_DECODED = 1024 * 1024, /* a compressed body inflates to at most this */
    PBPROC_COMPRESSED_BIT = 0x80,
    PBPROC_FLAG_FIELD = 0x7F
};

PBPROC_API void pbproc_set_little_endian(bool little_endian);
PBPROC_API void pbproc_set_expected_flag(uint8_t flag);
PBPROC_API void pbproc_set_encode_compress(bool compress);
PBPROC_API void pbproc_set_magic_code(uint8_t code);
PBPROC_API void pbproc_delete_array(void* p);

/* The body of one whole frame of exactly messagelen bytes, or null when the frame is refused: too
 * short, no 0x1C, a length that disagrees with messagelen, a flag field other than the expected
 * flag, a compressed body that does not inflate exactly or inflates past PBPROC_MAX_DECODED. An
 * empty body gives a non-null pointer and length 0. The id and index are written as soon as the
 * header is whole (flag byte and length right), also when the body is then refused; every out value
 * is 0 otherwise. */
PBPROC_API void* pbproc_decode(const uint8_t* message, int messagelen, int* decoded_len, uint16_t* messageid,
                               uint16_t* message_index);

/* One whole frame carrying srclen bytes of src, or null (encoded_len 0): a negative srclen, a null
 * src with bytes to read, a body over PBPROC_MAX_BODY as sent, an expected flag that does not fit. The
 * body is compressed only when compression is on and that makes it shorter. */
PBPROC_API void* pbproc_encode(const uint8_t* src, int srclen, int* encoded_len, uint16_t messageid,
                               uint16_t message_index);

#ifdef __cplusplus
}
#endif

#endif
