#pragma once
// A pool of candidate cells: the cells on offer, picked at random or first in line, and the cells
// handed out that wait for the scripts to write them. Lists are searched by value; a removal takes
// the first equal entry only.
#include <memory>
#include <optional>
#include <vector>

#include "dungeon/RandomX.h"
#include "dungeon/Vector2Int.h"

namespace jex {

class HPVectorContainer {
  public:
    HPVectorContainer();
    // A pool over the same two lists as other (the same lists, not copies).
    static HPVectorContainer SharingListsOf(const HPVectorContainer& other);

    int Count() const { return static_cast<int>(_DataPool->size()); }
    void Add(const Vector2Int& v) { _DataPool->push_back(v); }
    void Add(const std::vector<Vector2Int>& list);
    // One integer draw over [0, Count); delete moves the cell to the waiting list.
    std::optional<Vector2Int> RandomOneValue(bool del);
    std::optional<Vector2Int> First(bool del);
    std::optional<Vector2Int> PopFirst();
    // From the waiting list, else from the cells on offer.
    bool Remove(const Vector2Int& v);
    // From the waiting list only.
    bool Delete(const Vector2Int& v);
    static bool Remove(std::vector<Vector2Int>& list, const Vector2Int& v);
    std::optional<Vector2Int> At(int i) const;
    void Clear();
    bool Contains(const Vector2Int& v) const;

    const std::vector<Vector2Int>& DataPool() const { return *_DataPool; }
    const std::vector<Vector2Int>& WaitforDeletePool() const { return *_WaitforDeletePool; }

  private:
    std::optional<Vector2Int> Take(std::size_t i, bool del);

    std::shared_ptr<std::vector<Vector2Int>> _DataPool;
    std::shared_ptr<std::vector<Vector2Int>> _WaitforDeletePool;
    RandomX _random;
};

// An array of pools that may be absent; absent and empty behave alike but where a caller says.
using PoolArray = std::optional<std::vector<HPVectorContainer>>;

}  // namespace jex
