#pragma once
// Native containers that scripts reach by reference: lists ("ListNode", "ListString", ...) and maps
// ("DictStrStr", "DictIntStr"). A script and native code see the same container, so what one adds
// the other finds. One wrapper serves every element type, one every key and value type.
//
//   jexlua::RegisterList<std::string>(L, "ListString");
//   auto names = std::make_shared<jexlua::VectorList<std::string>>();   // push it as a shared_ptr
//   jexlua::RegisterMap<std::string, std::string>(L, "DictStrStr");
//   auto configs = std::make_shared<std::map<std::string, std::string>>();    // the owner's map ...
//   auto view = std::make_shared<jexlua::SharedMap<std::string, std::string>>(configs);  // ... for Lua
//
// From scripts lists index from 1, as Lua's own sequences do (and as the fresh tables that plain
// vectors cross as), so #list, list[#list] and ipairs(list) work as on a table:
//   list.Count                 number of entries (#list too)
//   list[i]                    the i-th entry; nil outside 1 .. Count
//   list[i] = v                replaces entry i; i = Count + 1 appends
//   list:Add(v)                appends
//   list:Insert(i, v)          inserts before entry i (1 .. Count + 1)
//   list:Remove(v)             removes the first entry equal to v; whether one was there
//   list:RemoveAt(i)           removes entry i
//   list:Clear()
//   list:Contains(v), list:IndexOf(v)   whether v is there / its first index, nil when absent
//   for i, v in ipairs(list) / for i, v in pairs(list)   the entries in order
// A read-only list (a view of native state) raises on every change. Objects compare by identity,
// strings and numbers by value.
//
// Maps, in key order:
//   map.Count                  number of entries (#map too)
//   map:Get(k)                 the value under k; nil when there is none
//   map:Set(k, v)              puts v under k, replacing what was there
//   map[k], map[k] = v         the same for keys that are not strings (a string key names a member)
//   map:Add(k, v)              adds an entry; an error when k is there already
//   map:Remove(k)              removes the entry; whether there was one
//   map:ContainsKey(k), map:ContainsValue(v)
//   map:TryGetValue(k)         true and the value, or false and nil
//   map:Clear()
//   map.Keys, map.Values       fresh tables of the keys and of the values, in key order
//   for k, v in pairs(map)     the entries in key order
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/lua/LuaClass.h"

namespace jexlua {

namespace detail {
[[noreturn]] inline void RefuseChange(const char* what) {
    throw std::logic_error(std::string("this ") + what + " is read-only");
}
}  // namespace detail

// Native indexes from 0.
template <class T>
class NativeList {
  public:
    virtual ~NativeList() = default;
    virtual std::size_t Count() const = 0;
    virtual T At(std::size_t i) const = 0;
    virtual bool ReadOnly() const { return true; }
    virtual void Set(std::size_t, T) { Refuse(); }
    virtual void Insert(std::size_t, T) { Refuse(); }
    virtual void RemoveAt(std::size_t) { Refuse(); }
    virtual void Clear() { Refuse(); }

  protected:
    [[noreturn]] static void Refuse() { detail::RefuseChange("list"); }
};

template <class T>
class VectorList : public NativeList<T> {
  public:
    VectorList() = default;
    explicit VectorList(std::vector<T> items) : items(std::move(items)) {}
    std::size_t Count() const override { return items.size(); }
    T At(std::size_t i) const override { return items[i]; }
    bool ReadOnly() const override { return false; }
    void Set(std::size_t i, T v) override { items[i] = std::move(v); }
    void Insert(std::size_t i, T v) override {
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(i), std::move(v));
    }
    void RemoveAt(std::size_t i) override { items.erase(items.begin() + static_cast<std::ptrdiff_t>(i)); }
    void Clear() override { items.clear(); }

    std::vector<T> items;
};

// A read-only view: count and entry come from the owner of the state.
template <class T>
class ListView : public NativeList<T> {
  public:
    ListView(std::function<std::size_t()> count, std::function<T(std::size_t)> at)
        : count_(std::move(count)), at_(std::move(at)) {}
    std::size_t Count() const override { return count_(); }
    T At(std::size_t i) const override { return at_(i); }

  private:
    std::function<std::size_t()> count_;
    std::function<T(std::size_t)> at_;
};

// Entries in key order.
template <class K, class V>
class NativeMap {
  public:
    virtual ~NativeMap() = default;
    virtual std::size_t Count() const = 0;
    virtual std::optional<V> Find(const K& key) const = 0;
    // The first entry whose key comes after `after` in key order; the first of all without one.
    virtual std::optional<std::pair<K, V>> Next(const std::optional<K>& after) const = 0;
    virtual bool ReadOnly() const { return true; }
    virtual void Set(K, V) { Refuse(); }
    virtual bool Erase(const K&) { Refuse(); }
    virtual void Clear() { Refuse(); }

  protected:
    [[noreturn]] static void Refuse() { detail::RefuseChange("map"); }
};

// A std::map that its owner shares with scripts: both see and change the same entries.
template <class K, class V>
class SharedMap : public NativeMap<K, V> {
  public:
    using Map = std::map<K, V>;
    explicit SharedMap(std::shared_ptr<Map> map) : map_(std::move(map)) {}
    std::size_t Count() const override { return map_->size(); }
    std::optional<V> Find(const K& key) const override {
        auto it = map_->find(key);
        if (it == map_->end()) return std::nullopt;
        return it->second;
    }
    std::optional<std::pair<K, V>> Next(const std::optional<K>& after) const override {
        auto it = after ? map_->upper_bound(*after) : map_->begin();
        if (it == map_->end()) return std::nullopt;
        return *it;
    }
    bool ReadOnly() const override { return false; }
    void Set(K key, V value) override { (*map_)[std::move(key)] = std::move(value); }
    bool Erase(const K& key) override { return map_->erase(key) > 0; }
    void Clear() override { map_->clear(); }

    const std::shared_ptr<Map>& map() const { return map_; }

  private:
    std::shared_ptr<Map> map_;
};

namespace detail {

template <class T>
struct ListOps {
    using L = NativeList<T>;
    // A 1-based index as a native one, or none outside 1 .. limit.
    static std::optional<std::size_t> Slot(lua_Integer i, std::size_t limit) {
        if (i < 1 || static_cast<std::uint64_t>(i) > limit) return std::nullopt;
        return static_cast<std::size_t>(i - 1);
    }
    static std::size_t Require(lua_Integer i, std::size_t limit) {
        auto s = Slot(i, limit);
        if (!s)
            throw std::out_of_range("list index " + std::to_string(i) + " is outside 1 .. " +
                                    std::to_string(limit));
        return *s;
    }
    static lua_Integer Count(const L& l) { return static_cast<lua_Integer>(l.Count()); }
    static std::optional<T> Get(L& l, lua_Integer i) {
        auto s = Slot(i, l.Count());
        if (!s) return std::nullopt;
        return l.At(*s);
    }
    static void Put(L& l, lua_Integer i, T v) {
        if (!l.ReadOnly() && i == static_cast<lua_Integer>(l.Count()) + 1) {
            l.Insert(l.Count(), std::move(v));
            return;
        }
        std::size_t s = Require(i, l.Count());
        l.Set(s, std::move(v));
    }
    static void Add(L& l, T v) { l.Insert(l.Count(), std::move(v)); }
    static void Insert(L& l, lua_Integer i, T v) { l.Insert(Require(i, l.Count() + 1), std::move(v)); }
    static std::optional<std::size_t> Find(const L& l, const T& v) {
        for (std::size_t i = 0; i < l.Count(); ++i)
            if (l.At(i) == v) return i;
        return std::nullopt;
    }
    static bool Remove(L& l, T v) {
        auto i = Find(l, v);
        if (i) l.RemoveAt(*i);
        return i.has_value();
    }
    static void RemoveAt(L& l, lua_Integer i) { l.RemoveAt(Require(i, l.Count())); }
    static void Clear(L& l) { l.Clear(); }
    static bool Contains(L& l, T v) { return Find(l, v).has_value(); }
    static std::optional<lua_Integer> IndexOf(L& l, T v) {
        auto i = Find(l, v);
        if (!i) return std::nullopt;
        return static_cast<lua_Integer>(*i + 1);
    }
    using Step = std::function<std::tuple<std::optional<lua_Integer>, std::optional<T>>(
        LuaRef, std::optional<lua_Integer>)>;
    // pairs(list): (i, v) in order; the iterator holds the list.
    static std::tuple<Step, std::nullptr_t, lua_Integer> Pairs(std::shared_ptr<L> l) {
        Step step =
            [l](LuaRef,
                std::optional<lua_Integer> i) -> std::tuple<std::optional<lua_Integer>, std::optional<T>> {
            const lua_Integer next = i.value_or(0) + 1;
            auto v = Get(*l, next);
            if (!v) return {std::nullopt, std::nullopt};
            return {next, std::move(v)};
        };
        return {std::move(step), nullptr, 0};
    }
    static std::string Describe(L& l) { return "list of " + std::to_string(l.Count()); }
};

template <class K, class V>
struct MapOps {
    using M = NativeMap<K, V>;
    static lua_Integer Count(const M& m) { return static_cast<lua_Integer>(m.Count()); }
    static std::optional<V> Get(M& m, K key) { return m.Find(key); }
    static void Set(M& m, K key, V value) { m.Set(std::move(key), std::move(value)); }
    static void Add(M& m, K key, V value) {
        if (m.Find(key))
            throw std::invalid_argument("an entry with the key " + KeyText(key) + " is there already");
        m.Set(std::move(key), std::move(value));
    }
    static bool Remove(M& m, K key) { return m.Erase(key); }
    static bool ContainsKey(M& m, K key) { return m.Find(key).has_value(); }
    static bool ContainsValue(M& m, V value) {
        for (auto e = m.Next(std::nullopt); e; e = m.Next(e->first))
            if (e->second == value) return true;
        return false;
    }
    static std::tuple<bool, std::optional<V>> TryGetValue(M& m, K key) {
        auto v = m.Find(key);
        return {v.has_value(), std::move(v)};
    }
    static void Clear(M& m) { m.Clear(); }
    static std::vector<K> Keys(const M& m) {
        std::vector<K> out;
        for (auto e = m.Next(std::nullopt); e; e = m.Next(e->first)) out.push_back(e->first);
        return out;
    }
    static std::vector<V> Values(const M& m) {
        std::vector<V> out;
        for (auto e = m.Next(std::nullopt); e; e = m.Next(e->first)) out.push_back(e->second);
        return out;
    }
    using Step = std::function<std::tuple<std::optional<K>, std::optional<V>>(LuaRef, std::optional<K>)>;
    // pairs(map): (k, v) in key order, each step finding the entry after the last key; the iterator
    // holds the map.
    static std::tuple<Step, std::nullptr_t, std::nullptr_t> Pairs(std::shared_ptr<M> m) {
        Step step = [m](LuaRef, std::optional<K> after) -> std::tuple<std::optional<K>, std::optional<V>> {
            auto e = m->Next(after);
            if (!e) return {std::nullopt, std::nullopt};
            return {std::move(e->first), std::move(e->second)};
        };
        return {std::move(step), nullptr, nullptr};
    }
    static std::string Describe(M& m) { return "map of " + std::to_string(m.Count()); }

  private:
    static std::string KeyText(const K& key) {
        if constexpr (std::is_arithmetic_v<K>)
            return std::to_string(key);
        else
            return "'" + std::string(key) + "'";
    }
};

}  // namespace detail

template <class K, class V>
void RegisterMap(lua_State* L, std::string_view name) {
    using Ops = detail::MapOps<K, V>;
    Class<NativeMap<K, V>> c(L, name);
    c.template Property<&Ops::Count>("Count")
        .template Method<&Ops::Get>("Get")
        .template Method<&Ops::Set>("Set")
        .template Method<&Ops::Add>("Add")
        .template Method<&Ops::Remove>("Remove")
        .template Method<&Ops::ContainsKey>("ContainsKey")
        .template Method<&Ops::ContainsValue>("ContainsValue")
        .template Method<&Ops::TryGetValue>("TryGetValue")
        .template Method<&Ops::Clear>("Clear")
        .template Property<&Ops::Keys>("Keys")
        .template Property<&Ops::Values>("Values")
        .template Meta<&Ops::Count>("__len")
        .template Meta<&Ops::Pairs>("__pairs")
        .template Meta<&Ops::Describe>("__tostring");
    // A string key would meet the names of the members; those maps go by Get and Set.
    if constexpr (!std::is_convertible_v<K, std::string_view>) c.template Indexer<&Ops::Get, &Ops::Set>();
}

template <class T>
void RegisterList(lua_State* L, std::string_view name) {
    using Ops = detail::ListOps<T>;
    Class<NativeList<T>>(L, name)
        .template Property<&Ops::Count>("Count")
        .template Indexer<&Ops::Get, &Ops::Put>()
        .template Method<&Ops::Add>("Add")
        .template Method<&Ops::Insert>("Insert")
        .template Method<&Ops::Remove>("Remove")
        .template Method<&Ops::RemoveAt>("RemoveAt")
        .template Method<&Ops::Clear>("Clear")
        .template Method<&Ops::Contains>("Contains")
        .template Method<&Ops::IndexOf>("IndexOf")
        .template Meta<&Ops::Count>("__len")
        .template Meta<&Ops::Pairs>("__pairs")
        .template Meta<&Ops::Describe>("__tostring");
}

}  // namespace jexlua
