// Linked into the test programs of the system's folders: the component types are known before the
// first test, as the player makes them known before its first frame.
#include <gtest/gtest.h>

#include "script/BindCustom.h"

namespace {
class SystemTypes : public ::testing::Environment {
  public:
    void SetUp() override { jex::BindCustom::RegisterComponentTypes(); }
};
[[maybe_unused]] ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new SystemTypes);
}  // namespace
