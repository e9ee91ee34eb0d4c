/*
 * Decides whether a set of directions is one contiguous arc by mapping each to its position on the
 * ring ALL and unrolling the ring where the arc crosses its start. The input must come in ring
 * order.
 */
#include "dungeon/Direction.h"

#include <algorithm>
#include <vector>

namespace jex {

namespace {
int RingPosition(const Vector2Int& d) {
    for (int k = 0; k < static_cast<int>(Direction::ALL.size()); ++k)
        if (Direction::ALL[k] == d) return k;
    return -1;
}
}  // namespace

bool Direction::ByPass(std::span<const Vector2Int> wrapper_dirs) {
    if (wrapper_dirs.size() < 2) return false;
    // The generators call this once per cell: up to eight entries stay on the stack.
    std::array<int, 8> small{};
    std::vector<int> large;
    int* v = small.data();
    if (wrapper_dirs.size() > small.size()) {
        large.resize(wrapper_dirs.size());
        v = large.data();
    }
    const int ring = static_cast<int>(ALL.size());
    for (std::size_t i = 0; i < wrapper_dirs.size(); ++i) {
        int k = RingPosition(wrapper_dirs[i]);
        // A gap moves the entry back one turn: positions 0, 1, 7 become 0, 1, -1, which sort to an
        // unbroken run.
        v[i] = (i > 0 && k != v[i - 1] + 1) ? k - ring : k;
    }
    std::sort(v, v + wrapper_dirs.size());
    for (std::size_t i = 1; i < wrapper_dirs.size(); ++i)
        if (v[i] - v[i - 1] != 1) return false;
    return true;
}

}  // namespace jex
