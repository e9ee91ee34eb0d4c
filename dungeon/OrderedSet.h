#pragma once
// A hash set that keeps its members in the order they came: the region polygons' sets are walked
// "first" to last in that order, which is the order of their stored arrays once loaded.
#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace jex {

template <class T>
class OrderedSet {
  public:
    OrderedSet() = default;
    template <class It>
    OrderedSet(It first, It last) {
        for (; first != last; ++first) insert(*first);
    }
    bool insert(const T& v) {
        if (!index_.emplace(v, items_.size()).second) return false;
        items_.push_back(v);
        return true;
    }
    void insert(const OrderedSet& other) {
        for (const auto& v : other.items_) insert(v);
    }
    bool erase(const T& v) {
        auto it = index_.find(v);
        if (it == index_.end()) return false;
        const std::size_t at = it->second;
        index_.erase(it);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
        for (std::size_t i = at; i < items_.size(); ++i) index_[items_[i]] = i;
        return true;
    }
    bool contains(const T& v) const { return index_.count(v) != 0; }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const T& operator[](std::size_t i) const { return items_[i]; }
    const std::vector<T>& items() const { return items_; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    std::vector<T> items_;
    std::unordered_map<T, std::size_t> index_;
};

}  // namespace jex
