// SmallList: growth by doubling from 64, insertion and removal at both ends and in the middle, the
// default value from an empty list, Clear keeping its array; ToHashSet over ints and objects.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/Extensions.h"
#include "foundation/SmallList.h"

using jex::SmallList;

namespace {

// Checks SmallList through its public calls, keeping apart the elements in use, which end at
// Count, and the slots of the array, which end at Capacity. InUse copies the range from begin to
// end, so a comparison with it covers order and Count at once, while indexing also reaches slots
// beyond Count. The last test passes vectors and a SmallList to ToHashSet.
std::vector<int> InUse(const SmallList<int>& l) {
    return {l.begin(), l.end()};
}

TEST(SmallList, GrowsTo64FirstThenDoublesWhenFullAndNeverShrinks) {
    struct Case {
        int adds;
        int capacity;
    };
    // The counts sit on both sides of each growth step: 64 adds just fill the first array, and the
    // 65th and 129th each force a doubling.
    for (Case c : {Case{0, 0}, Case{1, 64}, Case{64, 64}, Case{65, 128}, Case{129, 256}}) {
        SmallList<int> l;
        for (int i = 0; i < c.adds; ++i) l.Add(i);
        EXPECT_EQ(l.Capacity(), c.capacity) << c.adds << " adds";
        EXPECT_EQ(l.Count(), c.adds);
        for (int i = 0; i < c.adds; ++i) ASSERT_EQ(l[i], i) << "copied over in order";
    }
    SmallList<int> l;
    for (int i = 0; i < 128; ++i) l.AddStart(i);
    EXPECT_EQ(l.Capacity(), 128);
    // AddStart reversed the order, so slot k holds 127 - k. Inserting at 64 leaves slot 63 with 64
    // and moves the 63 from slot 64 to slot 65.
    l.Insert(-1, 64);
    EXPECT_EQ(l.Capacity(), 256) << "an insertion into a full list doubles it first";
    EXPECT_EQ(l[64], -1);
    EXPECT_EQ(l[63], 64);
    EXPECT_EQ(l[65], 63);
    for (int i = 0; i < 129; ++i) l.RemoveEnd();
    EXPECT_EQ(l.Capacity(), 256) << "never shrinks";
}

TEST(SmallList, InsertsAndRemovesAtBothEndsAndInTheMiddle) {
    SmallList<int> l;
    l.AddStart(7);
    EXPECT_EQ(InUse(l), (std::vector<int>{7})) << "AddStart on an empty list";
    l.Insert(9, l.Count());
    EXPECT_EQ(InUse(l), (std::vector<int>{7, 9})) << "Insert at Count appends";
    l.Insert(8, 1);
    EXPECT_EQ(InUse(l), (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(l.First(), 7);
    EXPECT_EQ(l.Last(), 9);

    EXPECT_EQ(l.RemoveStart(), 7);
    EXPECT_EQ(InUse(l), (std::vector<int>{8, 9})) << "the other two moved down to slots 0 and 1";
    EXPECT_EQ(l[2], 0) << "the freed slot is cleared";

    // The list becomes 8, 9, 10, 8, with the value to remove at both ends.
    l.Add(10);
    l.Add(8);
    EXPECT_EQ(l.Remove(8), 8);
    EXPECT_EQ(InUse(l), (std::vector<int>{9, 10, 8})) << "only the first equal one goes";
    EXPECT_EQ(l.RemoveAt(1), 10);
    EXPECT_EQ(l.RemoveEnd(), 8);
    EXPECT_EQ(l[1], 0);
    EXPECT_TRUE(l.Contains(9));
    EXPECT_FALSE(l.Contains(8)) << "a cleared slot is not in use";
    // Slots 1 and up hold 0 by now, so a search that ran past Count would find one.
    EXPECT_FALSE(l.Contains(0));
    EXPECT_THROW(l.Insert(1, 3), std::out_of_range) << "beyond Count";
    EXPECT_THROW(l.Insert(1, -1), std::out_of_range);
}

TEST(SmallList, AnEmptyListGivesTheDefaultValueAndChangesNothing) {
    SmallList<std::shared_ptr<std::string>> l;
    EXPECT_EQ(l.First(), nullptr);
    EXPECT_EQ(l.Last(), nullptr);
    EXPECT_EQ(l.RemoveAt(0), nullptr);
    EXPECT_EQ(l.RemoveStart(), nullptr);
    EXPECT_EQ(l.RemoveEnd(), nullptr);
    EXPECT_EQ(l.Remove(nullptr), nullptr);
    EXPECT_EQ(l.Count(), 0);
    EXPECT_EQ(l.Capacity(), 0) << "no array made";

    auto a = std::make_shared<std::string>("a");
    l.Add(nullptr);
    l.Add(a);
    EXPECT_EQ(l.Remove(std::make_shared<std::string>("a")), nullptr) << "another object is not equal";
    EXPECT_EQ(l.Remove(a), a);
    EXPECT_TRUE(l.Contains(nullptr)) << "a null element equals null";
    // Null is returned both for a removed null and for no match, so only the Count below shows
    // that the element went.
    EXPECT_EQ(l.Remove(nullptr), nullptr);
    EXPECT_EQ(l.Count(), 0);
}

TEST(SmallList, ClearKeepsTheArrayAndItsContentsForTheNextAdds) {
    SmallList<int> l;
    for (int i = 1; i <= 3; ++i) l.Add(i);
    const int* array = l.data().data();
    l.Clear();
    EXPECT_EQ(l.Count(), 0);
    EXPECT_EQ(l[1], 2) << "the contents stay; access checks only the array";
    // Slot 0 still holds 1 here; First goes by Count and gives the default instead.
    EXPECT_EQ(l.First(), 0);
    l.Add(5);
    EXPECT_EQ(l.data().data(), array) << "the same array";
    EXPECT_EQ(l[0], 5);
    EXPECT_EQ(l[63], 0) << "inside the capacity";
    EXPECT_THROW(l[64], std::out_of_range);
    EXPECT_THROW(l[-1], std::out_of_range);
}

TEST(Extensions, ToHashSetHoldsEveryElementOnce) {
    EXPECT_EQ(jex::Extensions::ToHashSet(std::vector<int>{3, 1, 3, 2, 1}),
              (std::unordered_set<int>{1, 2, 3}));
    // Both ints are 0, so the set has to tell the pointers apart by address and not by the value
    // behind them.
    int a = 0, b = 0;
    std::vector<int*> refs{&a, &b, &a, nullptr, nullptr};
    EXPECT_EQ(jex::Extensions::ToHashSet(refs), (std::unordered_set<int*>{&a, &b, nullptr}));
    // The array has 64 slots, 62 of them unused; reading those too would put a 0 in the set.
    SmallList<int> l;
    l.Add(4);
    l.Add(4);
    EXPECT_EQ(jex::Extensions::ToHashSet(l), (std::unordered_set<int>{4})) << "only the elements in use";
    EXPECT_TRUE(jex::Extensions::ToHashSet(std::vector<int>{}).empty());
}

}  // namespace
