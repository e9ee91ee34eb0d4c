/*
 * Keeps two lists of cells: those on offer and those handed out but not yet settled. Picks with
 * del set move a cell from the first list to the second, and Remove or Delete later takes it out
 * of the waiting list. Both lists sit behind shared pointers, so a change through one container
 * shows in each container that shares them.
 */
#include "dungeon/HPVectorContainer.h"

#include <algorithm>

namespace jex {

HPVectorContainer::HPVectorContainer()
    : _DataPool(std::make_shared<std::vector<Vector2Int>>()),
      _WaitforDeletePool(std::make_shared<std::vector<Vector2Int>>()) {}

// Only the lists are shared: the new pool draws from its own _random, not from other's.
HPVectorContainer HPVectorContainer::SharingListsOf(const HPVectorContainer& other) {
    HPVectorContainer p;
    p._DataPool = other._DataPool;
    p._WaitforDeletePool = other._WaitforDeletePool;
    return p;
}

void HPVectorContainer::Add(const std::vector<Vector2Int>& list) {
    _DataPool->insert(_DataPool->end(), list.begin(), list.end());
}

// The callers check that i is in range. The cell is copied out first, because erase shifts the
// later cells down.
std::optional<Vector2Int> HPVectorContainer::Take(std::size_t i, bool del) {
    Vector2Int v = (*_DataPool)[i];
    if (del) {
        _DataPool->erase(_DataPool->begin() + static_cast<std::ptrdiff_t>(i));
        _WaitforDeletePool->push_back(v);
    }
    return v;
}

std::optional<Vector2Int> HPVectorContainer::RandomOneValue(bool del) {
    if (_DataPool->empty()) return std::nullopt;
    int i = _random.Next(0, Count());
    return Take(static_cast<std::size_t>(i), del);
}

std::optional<Vector2Int> HPVectorContainer::First(bool del) {
    if (_DataPool->empty()) return std::nullopt;
    return Take(0, del);
}

// Unlike First(true), the cell skips the waiting list, so a later Delete does not find it there.
std::optional<Vector2Int> HPVectorContainer::PopFirst() {
    if (_DataPool->empty()) return std::nullopt;
    Vector2Int v = _DataPool->front();
    _DataPool->erase(_DataPool->begin());
    return v;
}

bool HPVectorContainer::Remove(std::vector<Vector2Int>& list, const Vector2Int& v) {
    auto it = std::find(list.begin(), list.end(), v);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

bool HPVectorContainer::Remove(const Vector2Int& v) {
    // The waiting list goes first and ends the search: a cell present in both lists stays on
    // offer.
    return Remove(*_WaitforDeletePool, v) || Remove(*_DataPool, v);
}

bool HPVectorContainer::Delete(const Vector2Int& v) {
    return Remove(*_WaitforDeletePool, v);
}

std::optional<Vector2Int> HPVectorContainer::At(int i) const {
    if (i < 0 || i >= Count()) return std::nullopt;
    return (*_DataPool)[static_cast<std::size_t>(i)];
}

void HPVectorContainer::Clear() {
    _DataPool->clear();
    _WaitforDeletePool->clear();
}

bool HPVectorContainer::Contains(const Vector2Int& v) const {
    return std::find(_DataPool->begin(), _DataPool->end(), v) != _DataPool->end() ||
           std::find(_WaitforDeletePool->begin(), _WaitforDeletePool->end(), v) != _WaitforDeletePool->end();
}

}  // namespace jex
