#pragma once
// The world map's region polygons: connected regions of land and of sea, each knowing the regions of
// the other kind that touch it and, for land, the sea cells along its coast. Built once at edit time
// (Add, Union, CleanDeadPolygons: jexpack regions runs them on a cell map), stored as a data asset,
// loaded and queried at run time.
//
//   auto regions = TiledImport::TiledPolygons::FromBytes(bytes);   // null, and a log line, if refused
//   auto walk = regions->ConnectionPath(3, 4, 40, 2);              // region ids from start to target
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "dungeon/OrderedSet.h"
#include "dungeon/RandomX.h"
#include "dungeon/TileType.h"
#include "dungeon/Vector2Int.h"

namespace engine {
class AssetBundle;
}

namespace jex::TiledImport {

class TiledPolygon {
  public:
    OrderedSet<Vector2Int> points;
    OrderedSet<Vector2Int> seaBorder;
    MetaType meta = MetaType::None;
    std::string guid;
    std::optional<OrderedSet<std::string>> connections;
    // The stored forms; absent until written or loaded.
    std::optional<std::vector<Vector2Int>> _points;
    std::optional<std::vector<std::string>> _connections;
    std::optional<std::vector<Vector2Int>> _sea_border;

    // Storing hooks: just before the object is written, and just after it was read back.
    void OnBeforeSerialize();
    void OnAfterDeserialize();
    // The stored coast cell nearest to (x, y); the last of equally near ones.
    std::optional<Vector2Int> ShortestPointFrom(std::int32_t x, std::int32_t y) const;
};

// A stored dictionary: pairs in order, written as two arrays.
template <class TKey, class TValue>
class SerializableDictionary {
  public:
    std::optional<std::vector<TKey>> _keys;
    std::optional<std::vector<TValue>> _values;

    std::size_t size() const { return order_.size(); }
    const std::vector<std::pair<TKey, TValue>>& entries() const { return order_; }
    const TValue* find(const TKey& k) const {
        auto it = index_.find(k);
        return it == index_.end() ? nullptr : &order_[it->second].second;
    }
    // False when the key is there already.
    bool add(const TKey& k, TValue v) {
        if (!index_.emplace(k, order_.size()).second) return false;
        order_.emplace_back(k, std::move(v));
        return true;
    }
    bool remove(const TKey& k) {
        auto it = index_.find(k);
        if (it == index_.end()) return false;
        const std::size_t at = it->second;
        index_.erase(it);
        order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(at));
        for (std::size_t i = at; i < order_.size(); ++i) index_[order_[i].first] = i;
        return true;
    }
    void OnBeforeSerialize() {
        if (_keys || order_.empty()) return;
        _keys.emplace();
        _values.emplace();
        for (const auto& [k, v] : order_) {
            _keys->push_back(k);
            _values->push_back(v);
        }
    }
    void OnAfterDeserialize() {
        if (!order_.empty() || !_keys || !_values || order_.size() == _keys->size()) return;
        order_.clear();
        index_.clear();
        for (std::size_t i = 0; i < _keys->size() && i < _values->size(); ++i)
            add((*_keys)[i], (*_values)[i]);
    }

  private:
    std::vector<std::pair<TKey, TValue>> order_;
    std::unordered_map<TKey, std::size_t> index_;
};

using PolygonDictionary = SerializableDictionary<std::string, std::shared_ptr<TiledPolygon>>;

class TiledPolygons {
  public:
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    PolygonDictionary _polygons;

    // Run-time queries; none raises.
    bool IsContains(std::int32_t x, std::int32_t y) const;
    const TiledPolygon* Find(const Vector2Int& pt, const std::vector<const TiledPolygon*>* filter) const;
    std::string PolygonIdOf(std::int32_t x, std::int32_t y) const;
    MetaType PolygonTypeOf(const std::string& id) const;
    // Absent when no region holds the start; empty when no walk reaches a region holding the target.
    std::optional<std::vector<std::string>> ConnectionPath(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                                           std::int32_t y2) const;
    // The depth-first search behind ConnectionPath, extending path. It enters a region only when a
    // region holding pt2 is reachable from it without passing the current walk, so it never backs
    // out of a branch: the walk it finds is the first in the search's order, found in polynomial time.
    bool IsConnection(const std::string& start_polygon, const Vector2Int& pt2,
                      std::vector<std::string>& path) const;
    std::optional<Vector2Int> RandPoint(MetaType m) const;
    bool IsCurrentMainlandBorderContains(std::int32_t x, std::int32_t y, std::int32_t bx,
                                         std::int32_t by) const;
    std::optional<Vector2Int> GetBorderPoint(std::int32_t x, std::int32_t y) const;

    // Edit-time builder: every map cell once, in any order.
    void Add(std::int32_t x, std::int32_t y, MetaType m);
    void Union(TiledPolygon& first, TiledPolygon& second);
    void CleanDeadPolygons();
    bool Contains(MetaType m) const;
    // Where new region ids come from: random GUIDs unless a caller (a test) sets its own.
    std::function<std::string()> NewId;

    // The stored form: {"Width", "Height", "_polygons": {"_keys": [...], "_values": [{"meta",
    // "guid", "_points", "_connections", "_sea_border"}]}}; runs the before-storing hooks.
    nlohmann::json ToJson();
    // Refused data (see the source for the checks) loads as null, with an error in the engine log.
    static std::shared_ptr<TiledPolygons> FromJson(const nlohmann::json& j);
    static std::shared_ptr<TiledPolygons> FromBytes(std::span<const std::uint8_t> bytes);
    static std::shared_ptr<TiledPolygons> FromFile(const std::string& path);
    static std::shared_ptr<TiledPolygons> FromBundle(const engine::AssetBundle& bundle,
                                                     const std::string& asset);

    // A random version-4 GUID in its 36-character text form.
    static std::string NewGuid();

  private:
    TiledPolygon* Region(const std::string& id) const;
    void IndexCells();
    bool ReachesTarget(const TiledPolygon& from, const Vector2Int& pt2,
                       const std::unordered_set<const TiledPolygon*>& onWalk) const;

    // The first region (in dictionary order) that holds each cell; whether any cell is held twice.
    std::unordered_map<Vector2Int, TiledPolygon*> cellIndex_;
    bool overlapping_ = false;
    RandomX random_;
};

}  // namespace jex::TiledImport
