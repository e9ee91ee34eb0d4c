#pragma once
// A growable array list with cheap work at both ends of small lists: the elements in use are
// data[0 .. Count() - 1], the array is made at the first insertion with room for 64 and doubles
// whenever an insertion finds it full; it never shrinks, and Clear keeps it (and what it holds) for
// the next additions.
//
//   SmallList<float> sizes;
//   sizes.Add(40);            // the array of 64 is made here
//   sizes.AddStart(10);       // 10, 40
//   float first = sizes.RemoveStart();
//
// Element access checks an index only against the array (as an array access does), so a slot at
// or above Count() but inside the capacity reads what it last held; reads of an empty list's ends
// and removals from it give T's default value (null for pointers and handles) and change nothing.
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace jex {

template <class T>
class SmallList {
  public:
    static constexpr std::int32_t kFirstCapacity = 64;

    SmallList() = default;

    std::int32_t Count() const { return count_; }
    // The length of the array: 0 until the first insertion.
    std::int32_t Capacity() const { return static_cast<std::int32_t>(data_.size()); }
    // The whole array, elements in use first.
    const std::vector<T>& data() const { return data_; }

    T& operator[](std::int32_t i) { return data_[Checked(i)]; }
    const T& operator[](std::int32_t i) const { return data_[Checked(i)]; }

    void Clear() { count_ = 0; }

    T First() const { return count_ > 0 ? data_[0] : T{}; }
    T Last() const { return count_ > 0 ? data_[count_ - 1] : T{}; }

    void Add(T item) {
        GrowWhenFull();
        data_[count_++] = std::move(item);
    }
    void AddStart(T item) { Insert(std::move(item), 0); }
    // index: 0 to Count().
    void Insert(T item, std::int32_t index) {
        if (index < 0 || index > count_)
            throw std::out_of_range("SmallList: insert at " + std::to_string(index) + " of " +
                                    std::to_string(count_));
        GrowWhenFull();
        std::move_backward(data_.begin() + index, data_.begin() + count_, data_.begin() + count_ + 1);
        data_[index] = std::move(item);
        ++count_;
    }

    T RemoveStart() { return RemoveAt(0); }
    T RemoveAt(std::int32_t index) {
        if (count_ == 0) return T{};
        T taken = std::move(data_[Checked(index)]);
        std::move(data_.begin() + index + 1, data_.begin() + count_, data_.begin() + index);
        --count_;
        data_[count_] = T{};
        return taken;
    }
    // Removes the first element equal to item; T's default value when none is.
    T Remove(const T& item) {
        for (std::int32_t i = 0; i < count_; ++i)
            if (data_[i] == item) return RemoveAt(i);
        return T{};
    }
    T RemoveEnd() {
        if (count_ == 0) return T{};
        --count_;
        T taken = std::move(data_[count_]);
        data_[count_] = T{};
        return taken;
    }
    bool Contains(const T& item) const { return std::find(begin(), end(), item) != end(); }

    // The elements in use.
    auto begin() { return data_.begin(); }
    auto end() { return data_.begin() + count_; }
    auto begin() const { return data_.begin(); }
    auto end() const { return data_.begin() + count_; }

  private:
    std::size_t Checked(std::int32_t i) const {
        if (i < 0 || i >= Capacity())
            throw std::out_of_range("SmallList: index " + std::to_string(i) + " outside capacity " +
                                    std::to_string(Capacity()));
        return static_cast<std::size_t>(i);
    }
    void GrowWhenFull() {
        if (count_ < Capacity()) return;
        std::vector<T> grown(static_cast<std::size_t>(std::max(2 * Capacity(), kFirstCapacity)));
        std::move(data_.begin(), data_.begin() + count_, grown.begin());
        data_ = std::move(grown);
    }

    std::vector<T> data_;
    std::int32_t count_ = 0;
};

}  // namespace jex
