#pragma once
// The Speex narrowband codec (8,000 Hz, frames of 160 samples) over libspeex: an encoder with the
// library's default settings and a decoder with perceptual enhancement on.
//
//   SpeexEncoder enc;
//   auto bytes = enc.Encode(samples320);           // two frames, packed back to back
//   SpeexDecoder dec;
//   std::size_t n = dec.Decode(bytes, out);        // samples written to out
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include <speex/speex_bits.h>

namespace jex {

class VoiceDataError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class SpeexEncoder {
  public:
    static constexpr int kFrameSize = 160;

    SpeexEncoder();
    ~SpeexEncoder();
    SpeexEncoder(const SpeexEncoder&) = delete;
    SpeexEncoder& operator=(const SpeexEncoder&) = delete;

    // The bit-stream of the samples, whole frames of 160 (a shorter tail is left out), into out;
    // returns the bytes written, at most out.size().
    std::size_t Encode(std::span<const std::int16_t> samples, std::span<std::uint8_t> out);

  private:
    void* state_;
    SpeexBits bits_;
};

class SpeexDecoder {
  public:
    static constexpr int kFrameSize = 160;

    SpeexDecoder();
    ~SpeexDecoder();
    SpeexDecoder(const SpeexDecoder&) = delete;
    SpeexDecoder& operator=(const SpeexDecoder&) = delete;

    // Decodes every frame of data into out from its start; returns the samples written. Throws
    // VoiceDataError when the frames do not fit in out or the stream is damaged: the data comes
    // from outside.
    std::size_t Decode(std::span<const std::uint8_t> data, std::span<std::int16_t> out);

  private:
    void* state_;
    SpeexBits bits_;
};

}  // namespace jex
