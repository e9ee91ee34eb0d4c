#pragma once
// A dungeon floor as scripts hold it (the name is spelled so): a Grid<TileType> with pools of
// candidate cells for boxes, monsters, teleports and free cells. A pool never offers a cell again
// once it handed it out; writing a cell withdraws it from the pools it no longer fits.
#include <optional>
#include <vector>

#include "dungeon/Grid.h"
#include "dungeon/HPVectorContainer.h"
#include "dungeon/TileType.h"

namespace jex {

class DungeonGenerator;

class DungenonGrid : public Grid<TileType> {
  public:
    DungenonGrid() = default;

    // Switching it on makes four empty monster pools when there are none yet.
    void SetSquare(bool is_square);
    bool IsSquare() const { return _IsSquare; }
    // collect present: the box pools share its pools' lists and the monster pools start empty.
    // Absent: in square mode a lattice of box cells (the draws are under Draws in the source);
    // otherwise std::invalid_argument and nothing changes.
    void UpdateBoxSlotsWaitingFor(const std::vector<HPVectorContainer>* collect);
    void UpdateEmptySlots();
    void SetItem(std::int32_t x, std::int32_t y, TileType value) override;

    // Up to n cells; only the first box pool that has any is used. Outside square mode a level
    // other than 3 that indexes no monster pool raises std::out_of_range before any draw.
    std::vector<Vector2Int> RandomBoxSlots(int n, int lv);
    std::optional<Vector2Int> RandomMonsterSlot();
    std::optional<Vector2Int> RandomTeleportSlot();
    std::optional<Vector2Int> RandomOneEmptySlot();
    std::optional<Vector2Int> RandomPassableSlot();
    void RemoveExtraWalls();

    void AddMonsterSlots(int lv, std::int32_t x, std::int32_t y);
    static void RemoveFromContainer(PoolArray& pools, const Vector2Int& pt);
    static int IsVectorContains(const PoolArray& pools, const Vector2Int& pt);

    const PoolArray& BoxSlots() const { return _BoxSlotsWaitFor; }
    const PoolArray& MonsterSlots() const { return _MonsterSlotsWaitFor; }
    const HPVectorContainer& EmptySlots() const { return _EmptySlots; }

  private:
    friend class DungeonGenerator;
    // The generator writes whole floors: every cell at once, bypassing the pool upkeep, where the
    // pools it would touch are about to be replaced or must stay as they are.
    void FillCells(TileType value);
    void DropPoolsBeforeRefill();
    TileType& CellAt(std::int32_t x, std::int32_t y) { return m_data[Index(x, y)]; }

    void ThrowUnlessMonsterLevel(int lv) const;
    static bool IsOpen(TileType t) { return t == TileType::Floor || t == TileType::Door; }
    static bool IsPassable(TileType t) { return IsOpen(t) || t == TileType::Item; }

    RandomX _random;
    PoolArray _BoxSlotsWaitFor;
    PoolArray _MonsterSlotsWaitFor;
    HPVectorContainer _EmptySlots;
    bool _IsSquare = false;
};

}  // namespace jex
