/*
 * Builds, stores, loads and queries the map's regions. Add grows regions cell by cell and calls
 * Union when a cell joins two of them; CleanDeadPolygons comes after the last cell. ToJson and
 * FromJson pass through stored lists kept beside the live sets, and the other loaders all end in
 * FromJson. Queries go from a cell to its region through cellIndex_, and from region to region by
 * id through _polygons. The index holds raw pointers into the dictionary's regions, so whatever
 * removes or loads regions must bring it up to date.
 */
#include "dungeon/TiledPolygons.h"

#include <fmt/format.h>
#include <openssl/rand.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>

#include "dungeon/Direction.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Log.h"

namespace jex::TiledImport {

namespace {

// As deep as asset bundles allow: the stored form itself nests five levels.
constexpr int kMaxJsonDepth = 512;

// Thrown by the reading helpers at whatever depth the bad value sits, and caught in FromJson,
// which drops the half-built map.
struct Refusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Gives back null so that a loader can log and leave in one statement: return Refuse(...).
std::shared_ptr<TiledPolygons> Refuse(const std::string& why) {
    engine::Log::Error("Region polygons refused: " + why);
    return nullptr;
}

// The parser keeps unsigned and signed integers apart. An unsigned value is compared as 64-bit
// unsigned first, because one above the signed 64-bit maximum would turn negative in the final
// conversion. 2147483648 is refused, and so is 3.0, which is held as a float.
std::int32_t Int32(const nlohmann::json& j, const std::string& what) {
    if (!j.is_number_integer()) throw Refusal(what + " is not an integer");
    if (j.is_number_unsigned()) {
        if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            throw Refusal(what + " is out of range");
    } else {
        auto v = j.get<std::int64_t>();
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
            throw Refusal(what + " is out of range");
    }
    return static_cast<std::int32_t>(j.get<std::int64_t>());
}

// A key that is present with the value null gives a non-null pointer to a JSON null, so callers
// that accept null test for both.
const nlohmann::json* Member(const nlohmann::json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

std::optional<std::vector<Vector2Int>> Points(const nlohmann::json& obj, const char* key,
                                              const std::string& where) {
    const nlohmann::json* a = Member(obj, key);
    // Absent and null both mean no list, while an empty array gives an empty list. ToJson keeps
    // the difference: it leaves out the first and writes the second as [].
    if (!a || a->is_null()) return std::nullopt;
    if (!a->is_array()) throw Refusal(where + "." + key + " is not an array");
    std::vector<Vector2Int> out;
    out.reserve(a->size());
    for (const auto& p : *a) {
        if (!p.is_object()) throw Refusal(where + "." + key + " holds a point that is not an object");
        const nlohmann::json* x = Member(p, "x");
        const nlohmann::json* y = Member(p, "y");
        if (!x || !y) throw Refusal(where + "." + key + " holds a point without x or y");
        out.emplace_back(Int32(*x, where + "." + key + " x"), Int32(*y, where + "." + key + " y"));
    }
    return out;
}

nlohmann::json PointsJson(const std::vector<Vector2Int>& v) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& p : v) a.push_back({{"x", p.x}, {"y", p.y}});
    return a;
}

}  // namespace

// ---- one region -----------------------------------------------------------------------------------

void TiledPolygon::OnBeforeSerialize() {
    // A stored list is filled only while it is absent, and only from a set that has entries. One
    // that was loaded or written earlier stays as it is, and an empty set leaves its key out of
    // the JSON.
    if (!_points && !points.empty()) _points = points.items();
    if (!_connections && connections && !connections->empty()) _connections = connections->items();
    if (!_sea_border && !seaBorder.empty()) _sea_border = seaBorder.items();
}

void TiledPolygon::OnAfterDeserialize() {
    // The reverse direction fills a live set only while it is empty, so running the hook again
    // leaves filled sets alone.
    if (_points && !_points->empty() && points.empty())
        points = OrderedSet<Vector2Int>(_points->begin(), _points->end());
    if (_connections && !_connections->empty() && (!connections || connections->empty()))
        connections.emplace(_connections->begin(), _connections->end());
    if (_sea_border && !_sea_border->empty() && seaBorder.empty())
        seaBorder = OrderedSet<Vector2Int>(_sea_border->begin(), _sea_border->end());
}

std::optional<Vector2Int> TiledPolygon::ShortestPointFrom(std::int32_t x, std::int32_t y) const {
    // Reads the stored list, not the live seaBorder: a freshly built region answers nothing here
    // until OnBeforeSerialize has run.
    if (!_sea_border || _sea_border->empty()) return std::nullopt;
    Vector2Int best = _sea_border->front();
    // Squares of stored coordinates need more than 64 bits at the extremes.
    unsigned __int128 bestDistance = 9999999;
    for (const auto& e : *_sea_border) {
        // Widening x before the subtraction keeps the difference of two far apart 32-bit values
        // from overflowing.
        const std::uint64_t ux = static_cast<std::uint64_t>(std::abs(std::int64_t{x} - e.x));
        const std::uint64_t uy = static_cast<std::uint64_t>(std::abs(std::int64_t{y} - e.y));
        const unsigned __int128 d =
            static_cast<unsigned __int128>(ux) * ux + static_cast<unsigned __int128>(uy) * uy;
        // The <= lets a later cell win a tie: seen from (0, 0), the cells (3, 4) and then (4, 3)
        // both give 25, and (4, 3) is returned.
        if (d <= bestDistance) {
            best = e;
            bestDistance = d;
        }
    }
    return best;
}

// ---- queries ------------------------------------------------------------------------------------------

TiledPolygon* TiledPolygons::Region(const std::string& id) const {
    // The pointer is borrowed: it lasts only as long as something, normally the dictionary entry,
    // still owns the region.
    const auto* p = _polygons.find(id);
    return p ? p->get() : nullptr;
}

// emplace keeps the entry already there, so the earliest region in dictionary order owns a shared
// cell. The failed insert sets overlapping_, which tells Find that the index alone may not be
// enough.
void TiledPolygons::IndexCells() {
    cellIndex_.clear();
    overlapping_ = false;
    for (const auto& [id, region] : _polygons.entries())
        for (const auto& pt : region->points)
            if (!cellIndex_.emplace(pt, region.get()).second) overlapping_ = true;
}

bool TiledPolygons::IsContains(std::int32_t x, std::int32_t y) const {
    return Find(Vector2Int(x, y), nullptr) != nullptr;
}

// The filter lists regions to pass over, not regions to accept; null passes over none.
const TiledPolygon* TiledPolygons::Find(const Vector2Int& pt,
                                        const std::vector<const TiledPolygon*>* filter) const {
    auto filtered = [filter](const TiledPolygon* p) {
        return filter && std::find(filter->begin(), filter->end(), p) != filter->end();
    };
    auto it = cellIndex_.find(pt);
    if (it == cellIndex_.end()) return nullptr;
    if (!filtered(it->second)) return it->second;
    // Without shared cells the indexed region is the only holder, so once it is filtered there is
    // nothing left to find. Otherwise the scan looks for the next holder in dictionary order.
    if (!overlapping_) return nullptr;
    for (const auto& [id, region] : _polygons.entries())
        if (region->points.contains(pt) && !filtered(region.get())) return region.get();
    return nullptr;
}

std::string TiledPolygons::PolygonIdOf(std::int32_t x, std::int32_t y) const {
    const TiledPolygon* p = Find(Vector2Int(x, y), nullptr);
    return p ? p->guid : std::string();
}

MetaType TiledPolygons::PolygonTypeOf(const std::string& id) const {
    const TiledPolygon* p = Region(id);
    // Neither Add nor FromJson makes a region of kind Block, so for regions from either of them
    // this answer means that the id is unknown.
    return p ? p->meta : MetaType::Block;
}

std::optional<std::vector<std::string>> TiledPolygons::ConnectionPath(std::int32_t x1, std::int32_t y1,
                                                                      std::int32_t x2,
                                                                      std::int32_t y2) const {
    const TiledPolygon* s = Find(Vector2Int(x1, y1), nullptr);
    if (!s) return std::nullopt;
    // The walk is seeded with the start because IsConnection appends only the regions it enters. A
    // target inside the start region therefore gives a path of one id.
    std::vector<std::string> path{s->guid};
    if (!IsConnection(s->guid, Vector2Int(x2, y2), path)) path.clear();
    return path;
}

bool TiledPolygons::ReachesTarget(const TiledPolygon& from, const Vector2Int& pt2,
                                  const std::unordered_set<const TiledPolygon*>& onWalk) const {
    // Breadth-first search that stays off the regions already walked. seen admits a region once,
    // so cycles in the connections end.
    std::unordered_set<const TiledPolygon*> seen{&from};
    std::vector<const TiledPolygon*> queue{&from};
    // Runs by index because push_back may move the vector's storage, which would invalidate
    // iterators.
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const TiledPolygon* p = queue[i];
        if (p->points.contains(pt2)) return true;
        if (!p->connections) continue;
        for (const auto& c : *p->connections) {
            const TiledPolygon* next = Region(c);
            if (next && !onWalk.count(next) && seen.insert(next).second) queue.push_back(next);
        }
    }
    return false;
}

bool TiledPolygons::IsConnection(const std::string& start_polygon, const Vector2Int& pt2,
                                 std::vector<std::string>& path) const {
    const TiledPolygon* p = Region(start_polygon);
    if (!p) return false;
    // The regions on the walk; a region is never entered twice. Ids on the caller's path that name no
    // region block nothing.
    std::unordered_set<std::string> onPathIds(path.begin(), path.end());
    std::unordered_set<const TiledPolygon*> onWalk;
    for (const auto& id : path)
        if (const TiledPolygon* r = Region(id)) onWalk.insert(r);
    onWalk.insert(p);
    // Each step enters the first connection, in set order, from which the target can still be
    // reached: that is the branch the plain depth-first search would succeed in, and the branches it
    // would try before it fail without changing the path.
    for (;;) {
        // Each round adds one region to onWalk and none is entered twice, so the loop ends after
        // at most as many steps as there are regions.
        if (p->points.contains(pt2)) return true;
        if (!p->connections) return false;
        const TiledPolygon* next = nullptr;
        for (const auto& c : *p->connections) {
            if (onPathIds.count(c)) continue;
            const TiledPolygon* r = Region(c);
            // Say A connects to B and C, B only to A, and C to A and D, with the target in D. From
            // A, B leads only back onto the walk and is passed over; C reaches D, so the path
            // becomes A, C, D.
            if (r && !onWalk.count(r) && ReachesTarget(*r, pt2, onWalk)) {
                next = r;
                break;
            }
        }
        // Only the first round can end here with ids that match their keys: a region is entered
        // once it is shown to lead to the target. The caller's path is then still unchanged.
        if (!next) return false;
        path.push_back(next->guid);
        onPathIds.insert(next->guid);
        onWalk.insert(next);
        p = next;
    }
}

std::optional<Vector2Int> TiledPolygons::RandPoint(MetaType m) const {
    // Picks the region of kind m with the most cells; the strict > keeps the earlier one on a tie.
    // Of regions with 40, 90 and 90 cells the second is taken.
    const TiledPolygon* best = nullptr;
    for (const auto& [id, region] : _polygons.entries())
        if (region->meta == m && !region->points.empty() &&
            (!best || region->points.size() > best->points.size()))
            best = region.get();
    // Empty regions were skipped above, so the range given to Next holds at least one index.
    if (!best) return std::nullopt;
    const int i = random_.Next(0, static_cast<int>(best->points.size()));
    return best->points[static_cast<std::size_t>(i)];
}

bool TiledPolygons::IsCurrentMainlandBorderContains(std::int32_t x, std::int32_t y, std::int32_t bx,
                                                    std::int32_t by) const {
    const TiledPolygon* r = Find(Vector2Int(x, y), nullptr);
    // Only land regions carry a coast, so a start in the sea, in a blocked cell or off the map
    // answers false.
    if (!r || r->meta != MetaType::None) return false;
    // Asks the live set, whereas GetBorderPoint depends on the stored list.
    return r->seaBorder.contains(Vector2Int(bx, by));
}

std::optional<Vector2Int> TiledPolygons::GetBorderPoint(std::int32_t x, std::int32_t y) const {
    const TiledPolygon* r = Find(Vector2Int(x, y), nullptr);
    // Absent both when no region holds the cell and when its region has no stored coast, as for a
    // sea region built by Add.
    if (!r) return std::nullopt;
    return r->ShortestPointFrom(x, y);
}

// ---- builder --------------------------------------------------------------------------------------------

std::string TiledPolygons::NewGuid() {
    std::uint8_t b[16];
    // RAND_bytes reports success as 1; after anything else the buffer must not become an id.
    if (RAND_bytes(b, sizeof b) != 1) throw std::runtime_error("no random bytes for a region id");
    // The version goes into the high half of byte 6 and the variant into the top two bits of byte
    // 8: 0xAB becomes 0x4B, and 0xFF becomes 0xBF.
    b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);
    std::string s;
    for (int i = 0; i < 16; ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
        s += fmt::format("{:02x}", b[i]);
    }
    return s;
}

bool TiledPolygons::Contains(MetaType m) const {
    for (const auto& [id, region] : _polygons.entries())
        if (region->meta == m) return true;
    return false;
}

// Joins the cell to a neighbouring region of its kind, or starts a new one. While the neighbours
// are visited, F holds the one region the cell belongs to so far, L the ids of touching regions of
// the other kind, and C the sea cells beside a new land cell. Blocked cells belong to no region.
void TiledPolygons::Add(std::int32_t x, std::int32_t y, MetaType m) {
    if (m == MetaType::Block) return;
    const Vector2Int here(x, y);
    OrderedSet<std::string> L;
    std::vector<const TiledPolygon*> F;
    OrderedSet<Vector2Int> C;
    for (const auto& d : Direction::CARDINAL) {
        const Vector2Int n = here + d;
        // Width and Height must be set before the first Add: at 0 each neighbour counts as off the
        // map and no cells would ever join.
        if (n.x < 0 || n.x >= Width || n.y < 0 || n.y >= Height) continue;
        // Passing F hides the region just joined, so a second neighbour in that same region causes
        // no further work.
        TiledPolygon* P = const_cast<TiledPolygon*>(Find(n, &F));
        if (!P) continue;
        if (P->meta == m) {
            if (F.empty()) {
                P->points.insert(here);
                cellIndex_.emplace(here, P);
                F.push_back(P);
            } else if (P != F.front()) {
                // A second region of the same kind touches the cell, so the two become one. With
                // land at (0, 0) and (2, 0), adding (1, 0) joins it to the neighbour met first,
                // then merges that region into the other, leaving one region of three cells.
                Union(*P, *const_cast<TiledPolygon*>(F.front()));
                // The former front has left the dictionary; F must name the survivor, or the next
                // Find would filter a dead pointer.
                F.assign(1, P);
            }
        } else {
            // The coast is kept on the land side whichever cell comes first: new sea is entered in
            // the land region here, and new land gathers the sea cells beside it in the next line.
            if (m == MetaType::Sea && P->meta == MetaType::None) P->seaBorder.insert(here);
            if (m == MetaType::None && P->meta == MetaType::Sea) C.insert(n);
            // These ids stay valid through a Union in this loop, which removes only regions of
            // kind m.
            L.insert(P->guid);
        }
    }
    TiledPolygon* P = nullptr;
    if (F.empty()) {
        auto region = std::make_shared<TiledPolygon>();
        region->meta = m;
        region->guid = NewId ? NewId() : NewGuid();
        region->points.insert(here);
        region->connections = L;
        region->seaBorder = C;
        P = region.get();
        if (!_polygons.add(region->guid, region))
            throw std::runtime_error("region id given twice: " + region->guid);
        // Without this entry the cells added next to this one would not find the region.
        cellIndex_.emplace(here, P);
    } else {
        // The index already names the survivor of any merge, so the links and coast cells go to a
        // live region.
        P = const_cast<TiledPolygon*>(Find(here, nullptr));
        if (!P) return;
        if (!P->connections) P->connections.emplace();
        P->connections->insert(L);
        P->seaBorder.insert(C);
    }
    // Links are kept on both sides: the walks follow connections in one direction only and would
    // otherwise miss the way back.
    for (const auto& id : L) {
        if (id == P->guid) continue;
        if (TiledPolygon* other = Region(id)) {
            if (!other->connections) other->connections.emplace();
            other->connections->insert(P->guid);
        }
    }
}

void TiledPolygons::Union(TiledPolygon& first, TiledPolygon& second) {
    // second dies with its dictionary entry: keep it alive to the end of the merge.
    std::shared_ptr<TiledPolygon> keep = _polygons.find(second.guid) ? *_polygons.find(second.guid) : nullptr;
    const std::string secondId = second.guid;
    // Removed before the loop over the entries below, so that loop no longer visits second.
    _polygons.remove(secondId);
    for (const auto& pt : second.points) {
        first.points.insert(pt);
        // Assignment, not emplace: the cell already has an entry, and it must stop pointing at the
        // region that is going away.
        cellIndex_[pt] = &first;
    }
    if (second.connections) {
        if (!first.connections) first.connections.emplace();
        first.connections->insert(*second.connections);
    }
    first.seaBorder.insert(second.seaBorder);
    for (const auto& [id, region] : _polygons.entries()) {
        // A neighbour that named second now names first. For first itself the id is only erased,
        // so it gets no link to itself.
        if (region->connections && region->connections->erase(secondId) && region.get() != &first)
            region->connections->insert(first.guid);
    }
}

void TiledPolygons::CleanDeadPolygons() {
    // Belongs after the last Add, since a sea region without links may still meet land while cells
    // are coming in. Ids are collected first because remove shifts the entries being iterated.
    std::vector<std::string> dead;
    for (const auto& [id, region] : _polygons.entries())
        if ((region->meta == MetaType::Sea && (!region->connections || region->connections->empty())) ||
            id.empty())
            dead.push_back(id);
    for (const auto& id : dead) _polygons.remove(id);
    // The index still holds pointers to the removed regions and must be rebuilt before the next
    // query.
    IndexCells();
}

// ---- stored form ------------------------------------------------------------------------------------------

nlohmann::json TiledPolygons::ToJson() {
    // The dictionary's hook makes the two parallel arrays; the regions' hooks fill the lists read
    // below. Both must run before any JSON is made.
    _polygons.OnBeforeSerialize();
    for (const auto& [id, region] : _polygons.entries()) region->OnBeforeSerialize();
    nlohmann::json polygons = nlohmann::json::object();
    // With no regions the arrays stay absent and _polygons is written as {}, which FromJson reads
    // back as an empty map.
    if (_polygons._keys) {
        polygons["_keys"] = *_polygons._keys;
        nlohmann::json values = nlohmann::json::array();
        for (const auto& r : *_polygons._values) {
            nlohmann::json v = {{"meta", static_cast<int>(r->meta)}, {"guid", r->guid}};
            if (r->_points) v["_points"] = PointsJson(*r->_points);
            if (r->_connections) v["_connections"] = *r->_connections;
            if (r->_sea_border) v["_sea_border"] = PointsJson(*r->_sea_border);
            values.push_back(std::move(v));
        }
        polygons["_values"] = std::move(values);
    }
    return {{"Width", Width}, {"Height", Height}, {"_polygons", std::move(polygons)}};
}

std::shared_ptr<TiledPolygons> TiledPolygons::FromJson(const nlohmann::json& j) {
    // Loading is all or nothing: one bad value anywhere discards the whole map.
    try {
        if (!j.is_object()) throw Refusal("the stored form is not an object");
        auto out = std::make_shared<TiledPolygons>();
        const nlohmann::json* w = Member(j, "Width");
        const nlohmann::json* h = Member(j, "Height");
        if (!w || !h) throw Refusal("Width or Height is missing");
        out->Width = Int32(*w, "Width");
        out->Height = Int32(*h, "Height");
        const nlohmann::json* polygons = Member(j, "_polygons");
        if (!polygons || !polygons->is_object()) throw Refusal("_polygons is not an object");
        const nlohmann::json* keys = Member(*polygons, "_keys");
        const nlohmann::json* values = Member(*polygons, "_values");
        if (keys && keys->is_null()) keys = nullptr;
        if (values && values->is_null()) values = nullptr;
        if (keys && !keys->is_array()) throw Refusal("_keys is not an array");
        if (values && !values->is_array()) throw Refusal("_values is not an array");
        const std::size_t nk = keys ? keys->size() : 0, nv = values ? values->size() : 0;
        // Keys and values are paired by position, so unequal counts leave no dependable pairing.
        if (nk != nv) throw Refusal(fmt::format("{0} keys for {1} values", nk, nv));
        auto& dict = out->_polygons;
        if (keys) {
            dict._keys.emplace();
            dict._values.emplace();
            std::unordered_set<std::string> seen;
            for (std::size_t i = 0; i < nk; ++i) {
                const auto& k = (*keys)[i];
                if (!k.is_string()) throw Refusal(fmt::format("key {0} is not a string", i));
                const std::string key = k.get<std::string>();
                // Checked here because the dictionary's add ignores a repeated key, which would
                // lose a region silently.
                if (!seen.insert(key).second) throw Refusal("the key \"" + key + "\" is given twice");
                const auto& v = (*values)[i];
                const std::string where = fmt::format("region {0}", i);
                if (!v.is_object()) throw Refusal(where + " is not an object");
                auto region = std::make_shared<TiledPolygon>();
                const nlohmann::json* meta = Member(v, "meta");
                if (!meta) throw Refusal(where + " has no meta");
                const std::int32_t m = Int32(*meta, where + " meta");
                // Block is a valid MetaType but never the kind of a region, so 1 is refused like
                // any other number.
                if (m != static_cast<int>(MetaType::None) && m != static_cast<int>(MetaType::Sea))
                    throw Refusal(
                        fmt::format("{0} has the kind {1}, neither None (0) nor Sea (2)", where, m));
                region->meta = static_cast<MetaType>(m);
                const nlohmann::json* guid = Member(v, "guid");
                if (!guid || !guid->is_string()) throw Refusal(where + " has no string guid");
                region->guid = guid->get<std::string>();
                // Connections and paths carry guids, while Region looks up keys; the two must
                // agree for a walk to find its regions.
                if (region->guid != key)
                    throw Refusal(where + " is stored under \"" + key + "\" but its id is \"" + region->guid +
                                  "\"");
                region->_points = Points(v, "_points", where);
                region->_sea_border = Points(v, "_sea_border", where);
                if (const nlohmann::json* c = Member(v, "_connections"); c && !c->is_null()) {
                    if (!c->is_array()) throw Refusal(where + "._connections is not an array");
                    region->_connections.emplace();
                    for (const auto& id : *c) {
                        if (!id.is_string())
                            throw Refusal(where + "._connections holds an id that is not a string");
                        // An id that names no region is accepted here; the walks skip it when
                        // Region gives null.
                        region->_connections->push_back(id.get<std::string>());
                    }
                }
                // Fills the live sets, which IndexCells and the queries read, from the lists just
                // loaded.
                region->OnAfterDeserialize();
                dict._keys->push_back(key);
                dict._values->push_back(std::move(region));
            }
        }
        // Turns the parallel arrays into entries. It must come before IndexCells, which walks
        // those entries.
        dict.OnAfterDeserialize();
        out->IndexCells();
        return out;
    } catch (const Refusal& e) {
        return Refuse(e.what());
    } catch (const nlohmann::json::exception& e) {
        return Refuse(e.what());
    }
}

std::shared_ptr<TiledPolygons> TiledPolygons::FromBytes(std::span<const std::uint8_t> bytes) {
    bool tooDeep = false;
    nlohmann::json::parser_callback_t limit = [&tooDeep](int depth, nlohmann::json::parse_event_t,
                                                         nlohmann::json&) {
        // The flag outlives the callback, whose false only discards the value at hand; from then
        // on everything else is discarded too.
        if (depth > kMaxJsonDepth) tooDeep = true;
        return !tooDeep;
    };
    // The last argument turns off parse exceptions, so malformed or empty input comes back as a
    // discarded value.
    nlohmann::json j = nlohmann::json::parse(bytes.begin(), bytes.end(), limit, false);
    // Tested first because the depth limit can leave a discarded value as well, which would then
    // be reported as not JSON.
    if (tooDeep) return Refuse(fmt::format("the JSON nests deeper than {0} levels", kMaxJsonDepth));
    if (j.is_discarded()) return Refuse("not JSON");
    return FromJson(j);
}

std::shared_ptr<TiledPolygons> TiledPolygons::FromFile(const std::string& path) {
    // Binary mode hands the parser the bytes exactly as stored.
    std::ifstream in(path, std::ios::binary);
    if (!in) return Refuse("cannot read " + path);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromBytes(bytes);
}

std::shared_ptr<TiledPolygons> TiledPolygons::FromBundle(const engine::AssetBundle& bundle,
                                                         const std::string& asset) {
    // A standard exception from LoadData becomes a refusal too, so callers need only test for
    // null, as with the other loaders.
    try {
        return FromJson(bundle.LoadData(asset));
    } catch (const std::exception& e) {
        return Refuse(e.what());
    }
}

}  // namespace jex::TiledImport
