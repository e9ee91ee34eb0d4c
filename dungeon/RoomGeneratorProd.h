#pragma once
// A room-scatter layout: rectangles of random size scattered in a circle, pushed apart until none
// overlap; the large ones become main rooms, main rooms that are relative neighbours are joined by
// halls, small rooms that the halls cross become secondary rooms, and everything is rasterised into
// a byte grid. Draws come from the engine's one random source.
//
//   auto* gen = RoomGeneratorProd::GetInstance();
//   gen->GenerateRoom();
//   gen->FillTilemap();   // gen->TileMapData[x][y]
//
// Nothing in the system runs it and no script reaches it; a scene or tool may carry it with its
// settings.
#include <cstdint>
#include <utility>
#include <vector>

#include "dungeon/Vector2Int.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"

namespace jex {

class RoomGeneratorProd : public engine::Component {
    JEX_COMPONENT(RoomGeneratorProd)

  public:
    enum class TileType : std::uint8_t { Empty = 0, MainRoom = 1, HallRoom = 2, Hall = 3 };
    using Rect = engine::Rect;
    // Main rooms to their later neighbours, in the order the rooms first got one.
    using NeighborCollection = std::vector<std::pair<Rect, std::vector<Rect>>>;

    static constexpr const char* kObjectName = "RoomGeneratorProd";

    // Settings.
    float RoomRandomCircleRadius = 60;
    std::int32_t RoomCount = 50;
    std::int32_t RoomMinWidth = 9, RoomMaxWidth = 30;  // upper bounds excluded
    std::int32_t RoomMinHeight = 9, RoomMaxHeight = 30;
    std::int32_t HallWidth = 3;
    float MainRoomMulValue = 0.7f;
    std::int32_t HallOffsetOfEdge = 1;
    float multiper = 1.1f;

    // State.
    std::vector<Rect> allRooms;
    std::vector<Rect> mainRooms;
    std::vector<Rect> halls;
    std::vector<Rect> secondaryRoom;
    NeighborCollection neighborRoomCollection;
    std::vector<std::vector<TileType>> TileMapData;  // [x][y]

    // The shared instance, made on an object of its own when there is none.
    static RoomGeneratorProd* GetInstance();
    static engine::SceneObject* gameobject() { return gameobject_.get(); }

    void GenerateRoom();
    void FillTilemap();

    void RandomAddRooms();
    // Ends once a pass moves nothing, or after kMaxSeparationPasses; gives the passes it took.
    int SeprateRooms();
    void MarkMainRooms();
    void FindNeighbors();
    void GenerateHallLines();
    void FindSecondaryRooms();

    static engine::Vector2 GetRandomPointInCircle(float radius);
    static float GetDist(const Rect& a, const Rect& b);
    void MarkTileWithRect(const std::vector<Rect>& list, TileType t, Vector2Int offset);

    // Touching rectangles do not overlap.
    static bool Overlaps(const Rect& a, const Rect& b);

    // Far above what layouts take (the default settings settle in under a hundred passes); it only
    // ends the work for settings under which the rooms would keep pushing each other for ever.
    static constexpr int kMaxSeparationPasses = 10000;

  private:
    static inline engine::Ref<RoomGeneratorProd> instance_;
    static inline engine::Ref<engine::SceneObject> gameobject_;
};

}  // namespace jex
