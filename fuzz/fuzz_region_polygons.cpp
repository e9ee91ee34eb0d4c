// The stored region polygons as they come with a world map: whatever the data holds, loading must
// not crash; refused data loads as null with a log line; what loads answers every query without
// raising, its walks are walks (a chain of stored connections from the start's region to a region
// holding the target, no region twice), and its stored form loads again to the same answers.
#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "dungeon/TiledPolygons.h"
#include "fuzz/FuzzSupport.h"
#include "platform/engine/Log.h"

using jex::MetaType;
using jex::Vector2Int;
using jex::TiledImport::TiledPolygons;
using jexfuzz::Check;

namespace {

void CheckWalk(const TiledPolygons& p, Vector2Int from, Vector2Int to) {
    auto walk = p.ConnectionPath(from.x, from.y, to.x, to.y);
    const auto* start = p.Find(from, nullptr);
    Check(walk.has_value() == (start != nullptr), "a walk exists exactly when a region holds its start");
    if (!walk || walk->empty()) return;
    Check(walk->front() == start->guid, "a walk does not begin at the start's region");
    std::unordered_set<std::string> seen;
    for (std::size_t i = 0; i < walk->size(); ++i) {
        Check(seen.insert((*walk)[i]).second, "a walk enters a region twice");
        const auto* r = p._polygons.find((*walk)[i]);
        Check(r != nullptr, "a walk names a region that does not exist");
        if (i + 1 < walk->size())
            Check((*r)->connections && (*r)->connections->contains((*walk)[i + 1]),
                  "consecutive regions of a walk are not connected");
        else
            Check((*r)->points.contains(to), "a walk does not end in a region holding the target");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::Clear();
    auto p = TiledPolygons::FromBytes(jexfuzz::Span(data, size));
    if (!p) {
        bool logged = false;
        for (auto& e : engine::Log::Entries())
            logged |= e.type == engine::LogType::Error && e.message.starts_with("Region polygons refused: ");
        Check(logged, "refused region data was not logged");
        return 0;
    }
    // The cells the data names, and one no region holds.
    std::vector<Vector2Int> cells{{-1, -1}};
    std::vector<std::string> ids{""};
    for (const auto& [id, r] : p->_polygons.entries()) {
        ids.push_back(id);
        for (const auto& pt : r->points)
            if (cells.size() < 24) cells.push_back(pt);
        for (const auto& pt : r->seaBorder)
            if (cells.size() < 32) cells.push_back(pt);
    }
    for (const auto& a : cells) {
        (void)p->IsContains(a.x, a.y);
        (void)p->PolygonTypeOf(p->PolygonIdOf(a.x, a.y));
        (void)p->GetBorderPoint(a.x, a.y);
        for (const auto& b : cells) {
            CheckWalk(*p, a, b);
            (void)p->IsCurrentMainlandBorderContains(a.x, a.y, b.x, b.y);
        }
    }
    for (MetaType m : {MetaType::None, MetaType::Block, MetaType::Sea})
        if (auto pt = p->RandPoint(m)) Check(p->IsContains(pt->x, pt->y), "a random point lies in no region");
    for (const auto& id : ids) (void)p->PolygonTypeOf(id);

    // The stored form of what loaded loads again and answers alike.
    const std::string text = p->ToJson().dump();
    auto again = TiledPolygons::FromBytes(jexfuzz::Bytes(text));
    Check(again != nullptr, "the stored form of loaded regions is refused");
    for (const auto& a : cells)
        for (const auto& b : cells)
            Check(again->ConnectionPath(a.x, a.y, b.x, b.y) == p->ConnectionPath(a.x, a.y, b.x, b.y),
                  "the stored form walks differently");
    return 0;
}
