#pragma once
// Native lists that scripts reach by reference ("ListNode", "ListString", ...): a script and native
// code see the same list, so what one adds the other finds. One wrapper serves every element type.
//
//   jexlua::RegisterList<std::string>(L, "ListString");
//   auto names = std::make_shared<jexlua::VectorList<std::string>>();   // push it as a shared_ptr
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
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/lua/LuaClass.h"

namespace jexlua {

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
    [[noreturn]] static void Refuse() { throw std::logic_error("this list is read-only"); }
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

}  // namespace detail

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
