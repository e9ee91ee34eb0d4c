/*
 * Keeps the candidate pools in step with the floor and draws cells from them. SetItem only
 * withdraws cells; UpdateBoxSlotsWaitingFor and UpdateEmptySlots fill the pools, so they belong
 * after the tiles are written. Drawing a box cell can move its open neighbours from the free cells
 * to the monster pool of the box's level, which RandomMonsterSlot later prefers over free cells.
 */
#include "dungeon/DungenonGrid.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <stdexcept>

#include "dungeon/BuriedWalls.h"
#include "dungeon/Direction.h"

namespace jex {

void DungenonGrid::SetSquare(bool is_square) {
    _IsSquare = is_square;
    if (is_square && !_MonsterSlotsWaitFor) _MonsterSlotsWaitFor.emplace(4);
}

void DungenonGrid::UpdateBoxSlotsWaitingFor(const std::vector<HPVectorContainer>* collect) {
    if (collect) {
        std::vector<HPVectorContainer> box;
        box.reserve(collect->size());
        for (const auto& p : *collect) box.push_back(HPVectorContainer::SharingListsOf(p));
        _BoxSlotsWaitFor = std::move(box);
        // One monster pool per box pool, so three box pools make levels 0 to 2 valid.
        _MonsterSlotsWaitFor.emplace(collect->size());
        return;
    }
    if (!_IsSquare) throw std::invalid_argument("Box slots without pools need square mode");
    // Draws: one for the row parity, then one per row for its column parity, in row order.
    const std::int32_t W = m_sizeX, H = m_sizeY;
    HPVectorContainer lattice;
    const int y0 = _random.Next(1, H - 1);
    auto addRow = [&](std::int32_t row) {
        const int x0 = _random.Next(1, W - 1);
        // Steps of two both ways from the start, clear of the border: with W = 9 and x0 = 4 the
        // columns are 4, 2, then 6.
        for (std::int32_t x = x0; x > 0; x -= 2) lattice.Add(Vector2Int(x, row));
        for (std::int64_t x = std::int64_t{x0} + 2; x <= W - 2; x += 2)
            lattice.Add(Vector2Int(static_cast<std::int32_t>(x), row));
    };
    for (std::int32_t row = y0; row > 0; row -= 2) addRow(row);
    for (std::int64_t row = std::int64_t{y0} + 2; row <= H - 2; row += 2)
        addRow(static_cast<std::int32_t>(row));
    std::vector<HPVectorContainer> box;
    box.push_back(std::move(lattice));
    _BoxSlotsWaitFor = std::move(box);
}

void DungenonGrid::UpdateEmptySlots() {
    _EmptySlots.Clear();
    // The outermost ring is left out, so an open cell on the border is never a free cell.
    for (std::int32_t x = 1; x < m_sizeX - 1; ++x)
        for (std::int32_t y = 1; y < m_sizeY - 1; ++y)
            if (IsOpen(GetItem(x, y))) _EmptySlots.Add(Vector2Int(x, y));
}

// Writes outside the grid are ignored. The old tile decides most withdrawals, even if the value
// stays the same: writing Floor over Floor still takes the cell out of all pools. A wall turned
// into Floor becomes a free cell only at the next UpdateEmptySlots.
void DungenonGrid::SetItem(std::int32_t x, std::int32_t y, TileType value) {
    if (!Validate(x, y)) return;
    TileType& cell = CellAt(x, y);
    const TileType old = cell;
    cell = value;
    const Vector2Int pt(x, y);
    if (old == TileType::Wall) RemoveFromContainer(_BoxSlotsWaitFor, pt);
    if (IsOpen(old)) {
        RemoveFromContainer(_MonsterSlotsWaitFor, pt);
        RemoveFromContainer(_BoxSlotsWaitFor, pt);
        _EmptySlots.Remove(pt);
    }
    // Covers old tiles that the tests above pass over, such as Item.
    if (value == TileType::StairsDown) RemoveFromContainer(_BoxSlotsWaitFor, pt);
}

void DungenonGrid::RemoveFromContainer(PoolArray& pools, const Vector2Int& pt) {
    if (!pools || pools->empty()) return;
    for (auto& p : *pools)
        if (p.Delete(pt)) return;
    for (auto& p : *pools) p.Remove(pt);
}

// Gives the index of the first pool holding the cell, or -1, also when there are no pools at all.
int DungenonGrid::IsVectorContains(const PoolArray& pools, const Vector2Int& pt) {
    if (!pools) return -1;
    for (std::size_t i = 0; i < pools->size(); ++i)
        if ((*pools)[i].Contains(pt)) return static_cast<int>(i);
    return -1;
}

void DungenonGrid::ThrowUnlessMonsterLevel(int lv) const {
    // These two cases need no pool, since AddMonsterSlots returns early for both.
    if (_IsSquare || lv == 3) return;
    const std::size_t n = _MonsterSlotsWaitFor ? _MonsterSlotsWaitFor->size() : 0;
    // Without pools n is 0 and every other level fails; the signed cast makes the message's upper
    // bound -1 instead of a huge number.
    if (lv < 0 || static_cast<std::size_t>(lv) >= n)
        throw std::out_of_range(fmt::format("Box level {0} has no monster pool (levels 0 to {1}, and 3)", lv,
                                            static_cast<long long>(n) - 1));
}

void DungenonGrid::AddMonsterSlots(int lv, std::int32_t x, std::int32_t y) {
    if (lv == 3 || _IsSquare) return;
    ThrowUnlessMonsterLevel(lv);
    auto& pool = (*_MonsterSlotsWaitFor)[static_cast<std::size_t>(lv)];
    for (const auto& d : Direction::CARDINAL) {
        const Vector2Int n = Vector2Int(x, y) + d;
        // A neighbour beyond the edge reads as the grid's default tile, so it counts only if that
        // default is open.
        if (IsOpen(GetItem(n.x, n.y))) {
            pool.Add(n);
            _EmptySlots.Remove(n);
        }
    }
}

std::vector<Vector2Int> DungenonGrid::RandomBoxSlots(int n, int lv) {
    std::vector<Vector2Int> out;
    if (_BoxSlotsWaitFor) {
        for (auto& pool : *_BoxSlotsWaitFor) {
            // A pool of 3 asked for 5 gives 3; later pools do not top it up.
            const int m = std::min(n, pool.Count());
            if (m <= 0) continue;
            // Checked before the first draw, as a throw from AddMonsterSlots would come after a
            // cell had been taken.
            ThrowUnlessMonsterLevel(lv);
            for (int i = 0; i < m; ++i) {
                auto cell = _IsSquare ? pool.First(true) : pool.RandomOneValue(true);
                out.push_back(*cell);
                AddMonsterSlots(lv, cell->x, cell->y);
            }
            return out;
        }
    }
    // AddMonsterSlots does nothing in these cases, so no neighbours leave _EmptySlots during the
    // loop and the count m stays valid.
    if (lv == 3 || _IsSquare) {
        const int m = std::min(n, _EmptySlots.Count());
        for (int i = 0; i < m; ++i) {
            auto cell = _EmptySlots.RandomOneValue(true);
            out.push_back(*cell);
            AddMonsterSlots(lv, cell->x, cell->y);
        }
        return out;
    }
    // A passable cell may be found: the level must be one before anything is drawn.
    if (n > 0 && _EmptySlots.Count() > 0) ThrowUnlessMonsterLevel(lv);
    // Here each pick may also withdraw its neighbours from the free cells, so the number available
    // is not known ahead and the loop stops when none is found.
    for (int i = 0; i < n; ++i) {
        auto cell = RandomPassableSlot();
        if (!cell) break;
        out.push_back(*cell);
        AddMonsterSlots(lv, cell->x, cell->y);
    }
    return out;
}

std::optional<Vector2Int> DungenonGrid::RandomPassableSlot() {
    std::vector<Vector2Int> rejected;
    std::optional<Vector2Int> answer;
    while (auto cell = _EmptySlots.RandomOneValue(true)) {
        std::array<Vector2Int, 8> dirs;
        std::size_t k = 0;
        for (const auto& d : Direction::ALL) {
            const Vector2Int n = *cell + d;
            // Gathered in the order of ALL, which ByPass relies on.
            if (IsPassable(GetItem(n.x, n.y))) dirs[k++] = d;
        }
        // The passable neighbours must form one arc, so that blocking the cell does not part them.
        // In a straight corridor only up and down are passable, ring positions 0 and 4, and the
        // cell is rejected; so is a dead end with one passable neighbour.
        if (Direction::ByPass(std::span<const Vector2Int>(dirs.data(), k))) {
            _EmptySlots.Remove(*cell);
            answer = cell;
            break;
        }
        // Rejected cells stay out while the search runs, so that it ends, and are put back
        // afterwards whether or not a cell was found.
        _EmptySlots.Delete(*cell);
        rejected.push_back(*cell);
    }
    _EmptySlots.Add(rejected);
    return answer;
}

std::optional<Vector2Int> DungenonGrid::RandomMonsterSlot() {
    if (_MonsterSlotsWaitFor)
        for (auto& pool : *_MonsterSlotsWaitFor)
            if (pool.Count() > 0) return pool.RandomOneValue(true);
    return _EmptySlots.RandomOneValue(true);
}

std::optional<Vector2Int> DungenonGrid::RandomTeleportSlot() {
    if (auto cell = RandomPassableSlot()) return cell;
    if (_BoxSlotsWaitFor)
        for (auto& pool : *_BoxSlotsWaitFor)
            if (pool.Count() > 0) {
                auto cell = pool.RandomOneValue(true);
                // The cell came from a box pool but may also wait in a monster pool.
                RemoveFromContainer(_MonsterSlotsWaitFor, *cell);
                return cell;
            }
    return std::nullopt;
}

std::optional<Vector2Int> DungenonGrid::RandomOneEmptySlot() {
    auto cell = _EmptySlots.RandomOneValue(true);
    if (!cell) return std::nullopt;
    _EmptySlots.Remove(*cell);
    RemoveFromContainer(_MonsterSlotsWaitFor, *cell);
    return cell;
}

void DungenonGrid::RemoveExtraWalls() {
    // SetItem rather than a direct write, so that the erased walls also leave the box pools.
    for (const auto& p :
         BuriedWalls(m_sizeX, m_sizeY, [this](std::int32_t x, std::int32_t y) { return GetItem(x, y); }))
        SetItem(p.x, p.y, TileType::Empty);
}

void DungenonGrid::FillCells(TileType value) {
    std::fill(m_data.begin(), m_data.end(), value);
}

void DungenonGrid::DropPoolsBeforeRefill() {
    // The pools become absent, not empty: RemoveFromContainer then returns at once, and
    // SetSquare(true) would make four monster pools anew.
    _BoxSlotsWaitFor.reset();
    _MonsterSlotsWaitFor.reset();
    _EmptySlots.Clear();
}

}  // namespace jex
