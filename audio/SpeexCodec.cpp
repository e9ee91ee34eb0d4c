/*
 * Wraps libspeex's narrowband encoder and decoder, each object owning one codec state and one bit
 * buffer from construction to destruction. The codec state carries over between frames and between
 * calls, so an object should be fed one stream, in order. The bit buffer is started afresh by each
 * Encode or Decode call.
 */
#include "audio/SpeexCodec.h"

#include <speex/speex.h>

#include <algorithm>
#include <climits>
#include <string>

namespace jex {

SpeexEncoder::SpeexEncoder() : state_(speex_encoder_init(&speex_nb_mode)) {
    // A throwing constructor gets no destructor call, so this check comes before bits_ takes its
    // buffer.
    if (!state_) throw std::runtime_error("speex_encoder_init failed");
    speex_bits_init(&bits_);
}

SpeexEncoder::~SpeexEncoder() {
    speex_bits_destroy(&bits_);
    speex_encoder_destroy(state_);
}

std::size_t SpeexEncoder::Encode(std::span<const std::int16_t> samples, std::span<std::uint8_t> out) {
    // Without the reset, the previous call's frames would be written out again ahead of the new
    // ones.
    speex_bits_reset(&bits_);
    std::int16_t frame[kFrameSize];
    // With 400 samples, frames start at 0 and 160; the next would need 480, so the last 80 are
    // left out.
    for (std::size_t at = 0; at + kFrameSize <= samples.size(); at += kFrameSize) {
        // speex_encode_int may work on its input in place.
        std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(at), kFrameSize, frame);
        speex_encode_int(state_, frame, &bits_);
    }
    const int max = static_cast<int>(std::min<std::size_t>(out.size(), INT_MAX));
    return static_cast<std::size_t>(speex_bits_write(&bits_, reinterpret_cast<char*>(out.data()), max));
}

SpeexDecoder::SpeexDecoder() : state_(speex_decoder_init(&speex_nb_mode)) {
    if (!state_) throw std::runtime_error("speex_decoder_init failed");
    int on = 1;
    speex_decoder_ctl(state_, SPEEX_SET_ENH, &on);
    speex_bits_init(&bits_);
}

SpeexDecoder::~SpeexDecoder() {
    speex_bits_destroy(&bits_);
    speex_decoder_destroy(state_);
}

std::size_t SpeexDecoder::Decode(std::span<const std::uint8_t> data, std::span<std::int16_t> out) {
    if (data.size() > INT_MAX) throw VoiceDataError("the voice data is too long");
    speex_bits_read_from(&bits_, const_cast<char*>(reinterpret_cast<const char*>(data.data())),
                         static_cast<int>(data.size()));
    std::size_t written = 0;
    std::int16_t frame[kFrameSize];
    // The decoder needs at least a mode's worth of bits for a frame; what is left below that is the
    // padding of the last byte.
    while (speex_bits_remaining(&bits_) >= 5) {
        int r = speex_decode_int(state_, &bits_, frame);
        if (r == -1) break;  // the stream's end
        if (r != 0) throw VoiceDataError("the voice data is damaged");
        // A negative count means the frame read past the input, so it is refused before being
        // copied out.
        if (speex_bits_remaining(&bits_) < 0) throw VoiceDataError("the voice data ends inside a frame");
        // written never exceeds out.size(), so the subtraction cannot wrap.
        if (out.size() - written < kFrameSize)
            throw VoiceDataError("the voice data holds more than " + std::to_string(out.size()) + " samples");
        std::copy_n(frame, kFrameSize, out.begin() + static_cast<std::ptrdiff_t>(written));
        written += kFrameSize;
    }
    return written;
}

}  // namespace jex
