#pragma once
// A WAV file of 16-bit samples, as sound tools write them, for tests that load clips.
#include <cstdint>
#include <vector>

namespace jextest {

// frames x channels samples, interleaved, from the values given (repeated when shorter).
inline std::vector<std::uint8_t> Wav(std::uint32_t frames, int channels, std::uint32_t frequency,
                                     const std::vector<std::int16_t>& values = {0}) {
    std::vector<std::uint8_t> out;
    auto u32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&out](std::uint32_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    const std::uint32_t data = frames * static_cast<std::uint32_t>(channels) * 2;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    u32(36 + data);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(1);
    u16(static_cast<std::uint32_t>(channels));
    u32(frequency);
    u32(frequency * static_cast<std::uint32_t>(channels) * 2);
    u16(static_cast<std::uint32_t>(channels) * 2);
    u16(16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    u32(data);
    for (std::uint32_t i = 0; i < frames * static_cast<std::uint32_t>(channels); ++i)
        u16(static_cast<std::uint16_t>(values[i % values.size()]));
    return out;
}

}  // namespace jextest
