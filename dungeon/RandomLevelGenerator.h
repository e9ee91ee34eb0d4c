#pragma once
// The random-level floor: room rings carved into rock, bent corridors between consecutive rooms,
// spokes from the outermost rooms to the map's sides, a random walk whose size depends on the room
// count, large open areas filled back, and candidate box cells sorted by their open sides. Every
// draw, its range and its place in the sequence are fixed, so a seeded floor is the same floor.
// One generator serves one floor.
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "dungeon/HPVectorContainer.h"
#include "dungeon/RandomX.h"
#include "dungeon/RectInt.h"
#include "dungeon/TileType.h"
#include "dungeon/Vector2Int.h"

namespace jex {

// One corridor spoke: its first cell and its direction (one of CARDINAL).
struct RandomInformation {
    Vector2Int position;
    Vector2Int dir;
};

class RandomLevelGenerator {
  public:
    RandomLevelGenerator() = default;

    void SetDirectionChance(std::span<const float> chances);
    const std::array<float, 4>& DirectionChance() const { return _DirectionChance; }
    int DungenonWidth() const { return _DungenonWidth; }
    int DungenonHeight() const { return _DungenonHeight; }
    std::vector<HPVectorContainer>& BoxSlotsWaitingFor() { return _BoxSlotsWaitFor; }
    const std::vector<RectInt>& Rooms() const { return _Rooms; }

    // The floor, width x height; the caller has checked that the size ends (DungeonGenerator refuses
    // sides below kMinRandomLevelSide).
    void Generate(int width, int height);
    // The cell; Empty outside the floor.
    TileType At(int x, int y) const;
    TileType At(const Vector2Int& p) const { return At(p.x, p.y); }

    // Raised for (0, 0) when generation starts and for every cell carved or filled from then on.
    std::function<void(int, int, TileType)> DungenonDataChangedEvent;

    // Operations that no stage uses, kept for their callers to come.
    bool CanFill(int x, int y) const {
        return x >= 1 && x <= _DungenonWidth - 2 && y >= 1 && y <= _DungenonHeight - 2;
    }
    bool CanFill(const Vector2Int& p) const { return CanFill(p.x, p.y); }
    bool IsWaitForBox(int, int) const { return false; }
    void RemoveExtraWalls();
    void FillRound(TileType type, int x, int y);
    bool DiagonalHas(const Vector2Int& d, int x, int y, std::span<const TileType> tts) const;

    // The stages that work on cells alone, open to tests on floors of their own.
    void LoadCells(int width, int height, const std::vector<TileType>& cells);
    void FillLargeFloor();
    void GenerateBoxSlots();

  private:
    void Carve(int x, int y) { Set(x, y, TileType::Floor); }
    void Set(int x, int y, TileType t);
    bool InRoom(const Vector2Int& p) const;
    void AddRooms();
    void ConnectRooms();
    void RandomStatus();
    std::optional<Vector2Int> NextDirection(const Vector2Int& dir, const Vector2Int& pos) const;
    void RandomWalk();
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * _DungenonWidth;
    }

    std::vector<TileType> _DungenonData;  // [x, y] at x + y * width
    int _DungenonWidth = 51;
    int _DungenonHeight = 51;
    std::array<float, 4> _DirectionChance{0.3f, 0.2f, 0.25f, 0.25f};
    std::array<float, 4> _cumulative{};
    RandomX random;
    std::vector<HPVectorContainer> _BoxSlotsWaitFor;
    std::vector<RectInt> _Rooms;
    int _MaxRoomCount = 2;
    int _MinRoomCount = 1;
    bool _emit = false;
    Vector2Int _walker;
};

}  // namespace jex
