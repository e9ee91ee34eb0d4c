/*
 * Builds a layout in steps that hand rectangles on by value from list to list. GenerateRoom
 * scatters rooms, pushes them apart, copies the large ones into the main list, pairs those up,
 * lays halls between the pairs and picks the other rooms that the halls cross; each step needs the
 * lists left by earlier ones. As the lists hold copies, a room is recognised by equal values, so
 * moving it after it has been copied would break the match. FillTilemap is a separate call that
 * turns the finished lists into cells.
 */
#include "dungeon/RoomGeneratorProd.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"

namespace jex {

namespace {
using Rect = RoomGeneratorProd::Rect;

float XMax(const Rect& r) {
    return r.x + r.width;
}
float YMax(const Rect& r) {
    return r.y + r.height;
}
engine::Vector2 Center(const Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

void Fields(engine::ComponentType& t) {
    using G = RoomGeneratorProd;
    t.Field("RoomRandomCircleRadius", &G::RoomRandomCircleRadius)
        .Field("RoomCount", &G::RoomCount)
        .Field("RoomMinWidth", &G::RoomMinWidth)
        .Field("RoomMaxWidth", &G::RoomMaxWidth)
        .Field("RoomMinHeight", &G::RoomMinHeight)
        .Field("RoomMaxHeight", &G::RoomMaxHeight)
        .Field("HallWidth", &G::HallWidth)
        .Field("MainRoomMulValue", &G::MainRoomMulValue)
        .Field("HallOffsetOfEdge", &G::HallOffsetOfEdge)
        .Field("multiper", &G::multiper);
}

// A vertical hall of width w at x: from y with height h when h > 0, else from y + h with height -h.
Rect Upright(float x, float y, float h, float w) {
    return h > 0 ? Rect{x, y, w, h} : Rect{x, y + h, w, -h};
}
}  // namespace

JEX_DEFINE_COMPONENT(RoomGeneratorProd, engine::Component, "RoomGeneratorProd", &Fields)

RoomGeneratorProd* RoomGeneratorProd::GetInstance() {
    if (instance_) return instance_.get();
    auto* go = engine::SceneObject::Create(kObjectName);
    gameobject_ = go;
    instance_ = go->AddComponent<RoomGeneratorProd>();
    return instance_.get();
}

bool RoomGeneratorProd::Overlaps(const Rect& a, const Rect& b) {
    return XMax(a) > b.x && a.x < XMax(b) && YMax(a) > b.y && a.y < YMax(b);
}

engine::Vector2 RoomGeneratorProd::GetRandomPointInCircle(float radius) {
    float u1 = engine::Random::Range(0.f, 1.f);
    float u2 = engine::Random::Range(0.f, 1.f);
    float u3 = engine::Random::Range(0.f, 1.f);
    float angle = 6.2831855f * u1;
    // The sum of two draws, folded back at 1 (0.9 + 0.6 = 1.5 becomes 0.5), makes larger radii
    // proportionally likelier, which spreads the points evenly over the circle's area; one plain
    // draw would crowd them at the centre.
    float r = u2 + u3;
    if (r > 1) r = 2 - r;
    return {r * radius * std::cos(angle), r * radius * std::sin(angle)};
}

float RoomGeneratorProd::GetDist(const Rect& a, const Rect& b) {
    engine::Vector2 ca = Center(a), cb = Center(b);
    float dx = ca.x - cb.x, dy = ca.y - cb.y;
    return dx * dx + dy * dy;
}

void RoomGeneratorProd::GenerateRoom() {
    RandomAddRooms();
    SeprateRooms();
    MarkMainRooms();
    FindNeighbors();
    GenerateHallLines();
    FindSecondaryRooms();
}

void RoomGeneratorProd::RandomAddRooms() {
    allRooms.clear();
    for (std::int32_t i = 0; i < RoomCount; ++i) {
        // Adding the radius below shifts the circle so that it starts at 0: with radius 60 the
        // rooms' low corners fall between 0 and 120.
        engine::Vector2 p = GetRandomPointInCircle(RoomRandomCircleRadius);
        // nearbyint rounds halves to the even neighbour in the default rounding mode.
        float x = std::nearbyint(p.x + RoomRandomCircleRadius);
        float y = std::nearbyint(p.y + RoomRandomCircleRadius);
        int width = engine::Random::Range(RoomMinWidth, RoomMaxWidth);
        int height = engine::Random::Range(RoomMinHeight, RoomMaxHeight);
        allRooms.push_back({x, y, static_cast<float>(width), static_cast<float>(height)});
    }
}

int RoomGeneratorProd::SeprateRooms() {
    for (int pass = 1; pass <= kMaxSeparationPasses; ++pass) {
        bool moved = false;
        for (std::size_t i = 0; i < allRooms.size(); ++i) {
            Rect a = allRooms[i];
            for (std::size_t j = i + 1; j < allRooms.size(); ++j) {
                Rect b = allRooms[j];
                if (!Overlaps(a, b)) continue;
                // For overlapping rooms the first term is positive and the second negative, so min
                // takes the second, and with a positive multiper a moves up the axis and b down.
                // With a over x 0 to 10 and b over 6 to 16, dx is -16; a.x becomes 8.8 and b.x
                // -2.8, floored to 8 and -3, so b ends at 7 and a starts at 8.
                float dx = std::min(XMax(a) - b.x, a.x - XMax(b));
                float dy = std::min(a.y - YMax(b), YMax(a) - b.y);
                if (std::abs(dx) < std::abs(dy)) {
                    a.x += dx * -0.5f * multiper;
                    b.x += (dx + dx * -0.5f) * multiper;
                } else {
                    b.y += (dy + dy * -0.5f) * multiper;
                    a.y += dy * -0.5f * multiper;
                }
                // Sizes are whole numbers as well, so whole corners keep the edges on cell
                // borders, which the raster relies on.
                a.x = std::floor(a.x);
                a.y = std::floor(a.y);
                b.y = std::floor(b.y);
                b.x = std::floor(b.x);
                allRooms[i] = a;
                allRooms[j] = b;
                moved = true;
            }
        }
        // Moving one pair may push a room into another that was already checked, so only a pass
        // without a move shows that no rooms overlap. That last pass is counted in the result.
        if (!moved) return pass;
    }
    engine::Log::Warning("RoomGeneratorProd: rooms still overlap after " +
                         std::to_string(kMaxSeparationPasses) + " separation passes");
    return kMaxSeparationPasses;
}

void RoomGeneratorProd::MarkMainRooms() {
    mainRooms.clear();
    for (const Rect& r : allRooms)
        if (r.height > MainRoomMulValue * static_cast<float>(RoomMaxHeight) &&
            r.width > static_cast<float>(RoomMaxWidth) * MainRoomMulValue)
            mainRooms.push_back(r);
}

void RoomGeneratorProd::FindNeighbors() {
    // A fresh collection each time: neighbours of an earlier layout would join rooms that are gone.
    neighborRoomCollection.clear();
    for (std::size_t i = 0; i + 1 < mainRooms.size(); ++i) {
        const Rect& a = mainRooms[i];
        for (std::size_t j = i + 1; j < mainRooms.size(); ++j) {
            const Rect& b = mainRooms[j];
            // A pair is dropped when a third main room is nearer to both than they are to each
            // other. With centres (0, 0), (10, 0) and (5, 1) the outer pair has 100 against 26 and
            // 26, so it is linked only through the middle room. Squared distances compare the same
            // way as plain ones.
            float d = GetDist(a, b);
            bool blocked = false;
            for (std::size_t k = 0; k < mainRooms.size() && !blocked; ++k)
                if (k != i && k != j && GetDist(a, mainRooms[k]) < d && GetDist(b, mainRooms[k]) < d)
                    blocked = true;
            if (blocked) continue;
            auto it = std::find_if(neighborRoomCollection.begin(), neighborRoomCollection.end(),
                                   [&](const auto& entry) { return entry.first == a; });
            if (it == neighborRoomCollection.end()) {
                neighborRoomCollection.push_back({a, {}});
                it = std::prev(neighborRoomCollection.end());
            }
            // Stored once, under the room that comes first in mainRooms, so a pair gets its halls
            // once.
            it->second.push_back(b);
        }
    }
}

void RoomGeneratorProd::GenerateHallLines() {
    // A fresh list each time, for the same reason as the neighbours.
    halls.clear();
    const float c = static_cast<float>(HallWidth + 2 * HallOffsetOfEdge);
    const float o = static_cast<float>(HallOffsetOfEdge);
    const float w = static_cast<float>(HallWidth);
    for (const auto& [a, neighbours] : neighborRoomCollection) {
        for (const Rect& b : neighbours) {
            // A straight hall needs its width and a margin on both sides, 3 + 2 * 1 = 5 by
            // default. With a over x 0 to 22 and b over 10 to 35, the differences are 12 and 35,
            // and x = 22 - 1 - 3 = 18, so the hall ends one short of a's edge.
            if (XMax(a) - b.x > c && XMax(b) - a.x > c) {
                float x = std::min(XMax(a), XMax(b)) - o - w;
                if (YMax(b) <= a.y)
                    halls.push_back({x, YMax(b), w, std::abs(a.y - YMax(b))});
                else
                    halls.push_back({x, YMax(a), w, std::abs(b.y - YMax(a))});
            } else if (YMax(b) - a.y > c && YMax(a) - b.y > c) {
                float y = std::min(YMax(a), YMax(b)) - o - w;
                if (b.x >= XMax(a))
                    halls.push_back({XMax(a), y, std::abs(b.x - XMax(a)), w});
                else
                    halls.push_back({XMax(b), y, std::abs(a.x - XMax(b)), w});
            } else {
                // With too little overlap on both axes, two halls form an L between the centres. l
                // is the room whose centre has the smaller x, so dx is not negative; dy may be,
                // which Upright handles.
                const Rect& l = Center(a).x < Center(b).x ? a : b;
                const Rect& r = &l == &a ? b : a;
                float gx = std::floor(Center(l).x), gy = std::floor(Center(l).y);
                float dx = std::floor(Center(r).x - gx), dy = std::floor(Center(r).y - gy);
                float v = engine::Random::Range(0.f, 1.f);
                if (v > 0.5f) {
                    // The horizontal hall is longer by w so that it also covers the corner. With
                    // gx = 10, gy = 10, dx = 30, dy = -12 and w = 3 it spans x 10 to 43, and the
                    // upright one at x 40 spans y -2 to 10, where the two meet.
                    halls.push_back({gx, gy, dx + w, w});
                    halls.push_back(Upright(gx + dx, gy, dy, w));
                } else {
                    halls.push_back({gx, gy + dy, dx + w, w});
                    halls.push_back(Upright(gx, gy, dy, w));
                }
            }
        }
    }
}

void RoomGeneratorProd::FindSecondaryRooms() {
    secondaryRoom.clear();
    for (const Rect& room : allRooms) {
        if (std::find(mainRooms.begin(), mainRooms.end(), room) != mainRooms.end()) continue;
        for (const Rect& hall : halls)
            if (Overlaps(room, hall)) secondaryRoom.push_back(room);
    }
}

void RoomGeneratorProd::FillTilemap() {
    std::int64_t minX = std::int64_t{1} << 31, minY = minX, maxX = 0, maxY = 0;
    bool any = false;
    auto extend = [&](const std::vector<Rect>& list) {
        for (const Rect& r : list) {
            any = true;
            minX = std::min<std::int64_t>(minX, static_cast<std::int64_t>(r.x));
            minY = std::min<std::int64_t>(minY, static_cast<std::int64_t>(r.y));
            maxX = std::max<std::int64_t>(maxX, static_cast<std::int64_t>(XMax(r)));
            maxY = std::max<std::int64_t>(maxY, static_cast<std::int64_t>(YMax(r)));
        }
    };
    extend(halls);
    extend(allRooms);
    TileMapData.clear();
    // Without a single rectangle the box would start at 2^31 and end at 0: there is nothing to draw.
    if (!any) return;
    // Index 0 stands for the smallest corner: rectangles reaching from x -3 to 40 give 43 columns,
    // with x -3 in column 0. Rooms that are neither main nor crossed by a hall widen the grid but
    // stay Empty.
    TileMapData.assign(static_cast<std::size_t>(maxX - minX),
                       std::vector<TileType>(static_cast<std::size_t>(maxY - minY), TileType::Empty));
    Vector2Int offset(static_cast<std::int32_t>(minX), static_cast<std::int32_t>(minY));
    // Later marks overwrite earlier ones, so a main room shows over a hall that runs into it.
    MarkTileWithRect(halls, TileType::Hall, offset);
    MarkTileWithRect(secondaryRoom, TileType::HallRoom, offset);
    MarkTileWithRect(mainRooms, TileType::MainRoom, offset);
}

void RoomGeneratorProd::MarkTileWithRect(const std::vector<Rect>& list, TileType t, Vector2Int offset) {
    for (const Rect& r : list) {
        // The far edge is excluded: x 4 with width 3 marks 4, 5 and 6.
        for (auto x = static_cast<std::int64_t>(std::ceil(r.x)); static_cast<float>(x) < XMax(r); ++x) {
            for (auto y = static_cast<std::int64_t>(std::ceil(r.y)); static_cast<float>(y) < YMax(r); ++y) {
                std::int64_t cx = x - offset.x, cy = y - offset.y;
                // Rectangles of the layout have whole corners inside the box; anything else is skipped
                // rather than written past the raster.
                if (cx < 0 || cy < 0 || cx >= static_cast<std::int64_t>(TileMapData.size()) ||
                    cy >= static_cast<std::int64_t>(TileMapData[static_cast<std::size_t>(cx)].size()))
                    continue;
                TileMapData[static_cast<std::size_t>(cx)][static_cast<std::size_t>(cy)] = t;
            }
        }
    }
}

}  // namespace jex
