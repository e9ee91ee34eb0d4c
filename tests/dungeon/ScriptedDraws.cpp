/*
 * Takes over the engine's random source for as long as a ScriptedDraws object lives. Int and Float
 * turn the wanted value into a raw one before queueing it, because the source hands back raw
 * values that the engine then maps. Each draw goes through Next, which records it and takes the
 * front entry of the queue. The source is shared, so two of these objects must not overlap.
 */
#include "tests/dungeon/ScriptedDraws.h"

#include <fmt/format.h>

namespace jextest {

std::string Describe(const DrawSeen& d) {
    const char* kind = d.kind == engine::Random::Kind::Int     ? "int"
                       : d.kind == engine::Random::Kind::Float ? "float"
                                                               : "value";
    return fmt::format("{}({}, {})", kind, d.min, d.max);
}

namespace {
// The smallest raw value whose mapping is at least value; the mappings rise with the raw value.
template <class Map>
std::uint32_t LowestRawReaching(Map map) {
    // If no raw value passes the test, hi never moves and the search ends on 0xFFFFFFFF. The
    // 64-bit bounds keep lo + hi from overflowing.
    std::uint64_t lo = 0, hi = 0xFFFFFFFFull;
    while (lo < hi) {
        std::uint64_t mid = (lo + hi) / 2;
        if (map(static_cast<std::uint32_t>(mid)))
            hi = mid;
        else
            lo = mid + 1;
    }
    return static_cast<std::uint32_t>(lo);
}
}  // namespace

std::uint32_t RawForInt(int min, int max, int value) {
    // An empty range holds no value to search for.
    if (max <= min) return 0;
    auto raw =
        LowestRawReaching([&](std::uint32_t r) { return engine::Random::MapInt(r, min, max) >= value; });
    EXPECT_EQ(engine::Random::MapInt(raw, min, max), value)
        << "no raw value maps to " << value << " in [" << min << ", " << max << ")";
    return raw;
}

std::uint32_t RawForFloat(float min, float max, float value) {
    return LowestRawReaching([&](std::uint32_t r) { return engine::Random::MapFloat(r, min, max) >= value; });
}

ScriptedDraws::ScriptedDraws(std::uint32_t seed) : state_(seed * 2654435761ull + 1) {
    engine::Random::SetSource([this](const engine::Random::Draw& d) { return Next(d); });
}

ScriptedDraws::~ScriptedDraws() {
    engine::Random::SetSource(nullptr);
}

ScriptedDraws& ScriptedDraws::Int(int min, int max, int value) {
    script_.push_back({IntDraw(min, max), true, RawForInt(min, max, value)});
    return *this;
}

ScriptedDraws& ScriptedDraws::Float(float min, float max, float value) {
    script_.push_back({FloatDraw(min, max), true, RawForFloat(min, max, value)});
    return *this;
}

ScriptedDraws& ScriptedDraws::Any(DrawSeen expected) {
    script_.push_back({expected, false, 0});
    return *this;
}

std::uint32_t ScriptedDraws::Next(const engine::Random::Draw& d) {
    DrawSeen got{d.kind, d.min, d.max};
    seen_.push_back(got);
    // Stepped on scripted draws too, so a free answer depends only on the seed and on how many
    // draws came before.
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    std::uint32_t free = static_cast<std::uint32_t>(state_ >> 32);
    if (script_.empty()) return free;
    Expected e = script_.front();
    script_.pop_front();
    if (!(e.draw == got))
        mismatches_.push_back(
            fmt::format("draw {}: expected {}, got {}", seen_.size(), Describe(e.draw), Describe(got)));
    // A mismatched draw still gets its scripted answer, so the run goes on and the test reads
    // mismatches() afterwards.
    return e.fixed ? e.raw : free;
}

}  // namespace jextest
