#pragma once
// The rooms-and-mazes floor (the name is spelled so): small solid rooms on odd coordinates, winding
// mazes in the rock between them, doors between the regions until they form one whole, most dead ends
// filled back, one wall spur pushed into each room, and candidate box cells. Every draw, its range and
// its place in the sequence are fixed, so a seeded floor is the same floor. One generator serves one
// floor; DungeonGenerator::RoomAndMazeGenerate is its only user.
#include <cstdint>
#include <functional>
#include <unordered_set>
#include <vector>

#include "dungeon/Grid.h"
#include "dungeon/OrderedSet.h"
#include "dungeon/RandomX.h"
#include "dungeon/RectInt.h"
#include "dungeon/TileType.h"
#include "dungeon/Vector2Int.h"

namespace jex {

// Room placements that may fail in a row before the room stage gives up with fewer rooms: a map too
// small or too crowded for the rooms asked would otherwise never leave it. On maps that can hold the
// rooms, a run this long practically never happens.
constexpr int kMaxRoomMisses = 1000;

class RandomDungenon {
  public:
    RandomDungenon() = default;

    // NumRoomTries = integer draw (min, max).
    void RandomRooms(int min, int max);
    int WindingPercent() const { return _WindingPercent; }
    void SetWindingPercent(int v) { _WindingPercent = v; }
    int ExtraConnectorChance() const { return _ExtraConnectorChance; }
    void SetExtraConnectorChance(int v) { _ExtraConnectorChance = v; }
    int NumRoomTries() const { return _NumRoomTries; }
    void SetNumRoomTries(int v) { _NumRoomTries = v; }

    // Sides below 1 raise std::invalid_argument, sizes beyond kMaxGridCells std::length_error,
    // both before any draw or change.
    void Generate(int width, int height);

    const Grid<TileType>& DungenonData() const { return _DungenonData; }
    const Grid<std::int32_t>& DungenonRegions() const { return _DungenonRegions; }
    int DungenonWidth() const { return _DungenonWidth; }
    int DungenonHeight() const { return _DungenonHeight; }
    const RectInt& DungenonBounds() const { return _DungenonBounds; }
    const OrderedSet<Vector2Int>& BoxSlotsWaitingFor() const { return _BoxSlotsWaitFor; }
    const std::unordered_set<Vector2Int>& MonsterMustFillSlots() const { return _MonsterMustFillSlots; }
    const std::vector<RectInt>& Rooms() const { return _Rooms; }

    // A cell; Empty outside the floor.
    TileType At(int x, int y) const { return GetDungenonGrid(_DungenonData, x, y); }
    TileType At(const Vector2Int& p) const { return At(p.x, p.y); }
    static TileType GetDungenonGrid(const Grid<TileType>& data, int x, int y) { return data.GetItem(x, y); }
    static TileType GetDungenonGrid(const Grid<TileType>& data, const Vector2Int& p) {
        return data.GetItem(p.x, p.y);
    }

    bool IsWaitForBox(int x, int y) const { return _BoxSlotsWaitFor.contains(Vector2Int(x, y)); }
    bool ByPass(int x, int y) const { return _SlotsByPass.count(Vector2Int(x, y)) != 0; }
    // Writes Item into up to cnt candidate cells, chosen by draw, and gathers their open neighbours.
    void RandomBoxs(int cnt);
    void GenerateMonsterSlots() {}
    // Rock with rock on all eight sides (or the map's edge) becomes Empty.
    void RemoveExtraWalls();

    template <class T>
    static void FillArray(T v, Grid<T>& arr) {
        for (std::int32_t y = 0; y < arr.SizeY(); ++y)
            for (std::int32_t x = 0; x < arr.SizeX(); ++x) arr.SetItem(x, y, v);
    }
    void StartRegion() { ++_CurrentRegion; }
    void MarkRegion(int x, int y, int width, int height);
    void MarkRegion(const Vector2Int& pt) { MarkRegion(pt.x, pt.y, 1, 1); }
    void fill(TileType type, int x, int y, int width, int height);
    void fill(TileType type, const Vector2Int& pt, int width, int height) {
        fill(type, pt.x, pt.y, width, height);
    }
    void AddJunction(const Vector2Int& pt) { _DungenonData.SetItem(pt.x, pt.y, TileType::Door); }

    // Raised once, for (0, 0), when the regions are joined; the writes themselves raise nothing.
    std::function<void(int, int, TileType)> DungenonDataChangedEvent;

  private:
    void Carve(const Vector2Int& p);
    void AddRoom();
    void GrowInEmptySpace();
    void GrowMaze(const Vector2Int& start);
    void ConnectRegions();
    bool IsRoomOpened(const RectInt& room) const;
    void EmitDungenonDataChanged();
    void RemoveDeadEnds();
    void FillRooms();
    void GenerateBoxSlots();

    int _DungenonWidth = 51;
    int _DungenonHeight = 51;
    RectInt _DungenonBounds;
    Grid<TileType> _DungenonData;
    Grid<std::int32_t> _DungenonRegions;
    std::int32_t _CurrentRegion = -1;
    int _WindingPercent = 0;
    int _ExtraConnectorChance = 20;
    int _NumRoomTries = 7;
    std::unordered_set<Vector2Int> _SlotsByPass;
    OrderedSet<Vector2Int> _BoxSlotsWaitFor;
    std::unordered_set<Vector2Int> _MonsterMustFillSlots;
    RandomX random;
    std::vector<RectInt> _Rooms;
};

}  // namespace jex
