// The packet library. Frames come from the network: every length is checked before it is used, and
// a compressed body inflates into a bounded buffer.
#include "platform/pbproc/pbproc.h"

#include <zlib.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <memory>

namespace {

std::atomic<bool> g_littleEndian{true};
std::atomic<std::uint8_t> g_expectedFlag{0};
std::atomic<bool> g_compress{false};
std::atomic<std::uint8_t> g_magic{0};

// Storage that grows and is reused; its bytes are not kept across a growth.
class Buffer {
  public:
    std::uint8_t* Reserve(std::size_t n) {
        if (n > capacity_) {
            std::size_t c = capacity_ * 2 > n ? capacity_ * 2 : n;
            if (c < 64) c = 64;
            bytes_.reset(new std::uint8_t[c]);
            capacity_ = c;
        }
        return bytes_.get();
    }
    std::uint8_t* data() const { return bytes_.get(); }
    void Release() {
        bytes_.reset();
        capacity_ = 0;
    }

  private:
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t capacity_ = 0;
};

// One deflate and one inflate stream per thread, reset for each frame instead of set up anew.
class Streams {
  public:
    ~Streams() {
        if (deflateReady_) deflateEnd(&deflate_);
        if (inflateReady_) inflateEnd(&inflate_);
    }
    z_stream* Deflater() {
        if (!deflateReady_) {
            std::memset(&deflate_, 0, sizeof deflate_);
            if (deflateInit(&deflate_, Z_DEFAULT_COMPRESSION) != Z_OK) return nullptr;
            deflateReady_ = true;
        } else if (deflateReset(&deflate_) != Z_OK) {
            return nullptr;
        }
        return &deflate_;
    }
    z_stream* Inflater() {
        if (!inflateReady_) {
            std::memset(&inflate_, 0, sizeof inflate_);
            if (inflateInit(&inflate_) != Z_OK) return nullptr;
            inflateReady_ = true;
        } else if (inflateReset(&inflate_) != Z_OK) {
            return nullptr;
        }
        return &inflate_;
    }

  private:
    z_stream deflate_{};
    z_stream inflate_{};
    bool deflateReady_ = false;
    bool inflateReady_ = false;
};

thread_local Buffer t_result;   // what encode and decode hand out
thread_local Buffer t_scratch;  // a body with the magic code undone, before it inflates
thread_local Streams t_streams;

void Put16(std::uint8_t* p, std::uint16_t v, bool little) {
    if (little) {
        p[0] = static_cast<std::uint8_t>(v);
        p[1] = static_cast<std::uint8_t>(v >> 8);
    } else {
        p[0] = static_cast<std::uint8_t>(v >> 8);
        p[1] = static_cast<std::uint8_t>(v);
    }
}

std::uint16_t Get16(const std::uint8_t* p, bool little) {
    return little ? static_cast<std::uint16_t>(p[0] | p[1] << 8)
                  : static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

void Xor(std::uint8_t* p, std::size_t n, std::uint8_t code) {
    for (std::size_t i = 0; i < n; ++i) p[i] ^= code;
}

// Deflates src into out when the result is shorter than src; its length, or 0 when it is not.
std::size_t CompressShorter(const std::uint8_t* src, std::size_t n, std::uint8_t* out, std::size_t room) {
    if (n < 2) return 0;
    z_stream* z = t_streams.Deflater();
    if (!z) return 0;
    z->next_in = const_cast<Bytef*>(src);
    z->avail_in = static_cast<uInt>(n);
    z->next_out = out;
    z->avail_out = static_cast<uInt>(room < n - 1 ? room : n - 1);
    if (deflate(z, Z_FINISH) != Z_STREAM_END) return 0;  // did not fit: no shorter
    return static_cast<std::size_t>(z->total_out);
}

}  // namespace

extern "C" {

void pbproc_set_little_endian(bool little_endian) {
    g_littleEndian.store(little_endian, std::memory_order_relaxed);
}
void pbproc_set_expected_flag(std::uint8_t flag) {
    g_expectedFlag.store(flag, std::memory_order_relaxed);
}
void pbproc_set_encode_compress(bool compress) {
    g_compress.store(compress, std::memory_order_relaxed);
}
void pbproc_set_magic_code(std::uint8_t code) {
    g_magic.store(code, std::memory_order_relaxed);
}

void pbproc_delete_array(void* p) {
    if (p && p == t_result.data()) {
        t_result.Release();
        t_scratch.Release();
    }
}

void* pbproc_encode(const std::uint8_t* src, int srclen, int* encoded_len, std::uint16_t messageid,
                    std::uint16_t message_index) {
    if (encoded_len) *encoded_len = 0;
    const std::uint8_t flag = g_expectedFlag.load(std::memory_order_relaxed);
    if (srclen < 0 || (!src && srclen > 0) || flag > PBPROC_FLAG_FIELD) return nullptr;
    const auto n = static_cast<std::size_t>(srclen);
    const bool little = g_littleEndian.load(std::memory_order_relaxed);

    std::size_t bodyLen = 0;
    std::uint8_t* out = nullptr;
    bool compressed = false;
    if (g_compress.load(std::memory_order_relaxed) && n >= 2) {
        // Room for the whole frame either way: the compressed body is shorter than src.
        out = t_result.Reserve(PBPROC_HEADER_LEN + n);
        bodyLen = CompressShorter(src, n, out + PBPROC_HEADER_LEN, PBPROC_MAX_BODY);
        compressed = bodyLen > 0;
    }
    if (!compressed) {
        if (n > PBPROC_MAX_BODY) return nullptr;
        out = t_result.Reserve(PBPROC_HEADER_LEN + n);
        if (n) std::memcpy(out + PBPROC_HEADER_LEN, src, n);
        bodyLen = n;
    }
    if (bodyLen > PBPROC_MAX_BODY) return nullptr;

    out[0] = PBPROC_HEADER_FLAG;
    Put16(out + 1, static_cast<std::uint16_t>(bodyLen), true);
    Put16(out + 3, messageid, little);
    Put16(out + 5, message_index, little);
    out[7] = static_cast<std::uint8_t>((compressed ? PBPROC_COMPRESSED_BIT : 0) | flag);
    if (std::uint8_t magic = g_magic.load(std::memory_order_relaxed))
        Xor(out + PBPROC_HEADER_LEN, bodyLen, magic);
    if (encoded_len) *encoded_len = static_cast<int>(PBPROC_HEADER_LEN + bodyLen);
    return out;
}

void* pbproc_decode(const std::uint8_t* message, int messagelen, int* decoded_len, std::uint16_t* messageid,
                    std::uint16_t* message_index) {
    if (decoded_len) *decoded_len = 0;
    if (messageid) *messageid = 0;
    if (message_index) *message_index = 0;
    if (!message || messagelen < PBPROC_HEADER_LEN || message[0] != PBPROC_HEADER_FLAG) return nullptr;
    const std::size_t bodyLen = Get16(message + 1, true);
    if (static_cast<std::size_t>(messagelen) != PBPROC_HEADER_LEN + bodyLen) return nullptr;

    const bool little = g_littleEndian.load(std::memory_order_relaxed);
    if (messageid) *messageid = Get16(message + 3, little);
    if (message_index) *message_index = Get16(message + 5, little);

    const std::uint8_t flags = message[7];
    const std::uint8_t expected = g_expectedFlag.load(std::memory_order_relaxed);
    if (expected > PBPROC_FLAG_FIELD || (flags & PBPROC_FLAG_FIELD) != expected) return nullptr;
    const std::uint8_t magic = g_magic.load(std::memory_order_relaxed);
    const std::uint8_t* body = message + PBPROC_HEADER_LEN;

    if (!(flags & PBPROC_COMPRESSED_BIT)) {
        // Never null, also for an empty body.
        std::uint8_t* out = t_result.Reserve(bodyLen ? bodyLen : 1);
        if (bodyLen) std::memcpy(out, body, bodyLen);
        if (magic) Xor(out, bodyLen, magic);
        if (decoded_len) *decoded_len = static_cast<int>(bodyLen);
        return out;
    }

    if (bodyLen == 0) return nullptr;
    if (magic) {
        std::uint8_t* plain = t_scratch.Reserve(bodyLen);
        std::memcpy(plain, body, bodyLen);
        Xor(plain, bodyLen, magic);
        body = plain;
    }
    z_stream* z = t_streams.Inflater();
    if (!z) return nullptr;
    // One byte of room past the bound tells a body that inflates to more than the bound.
    std::uint8_t* out = t_result.Reserve(PBPROC_MAX_DECODED + 1);
    z->next_in = const_cast<Bytef*>(body);
    z->avail_in = static_cast<uInt>(bodyLen);
    z->next_out = out;
    z->avail_out = PBPROC_MAX_DECODED + 1;
    if (inflate(z, Z_FINISH) != Z_STREAM_END || z->avail_in != 0 || z->total_out > PBPROC_MAX_DECODED)
        return nullptr;
    if (decoded_len) *decoded_len = static_cast<int>(z->total_out);
    return out;
}

}  // extern "C"
