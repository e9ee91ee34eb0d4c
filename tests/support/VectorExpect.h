#pragma once
// Compares vectors component by component, within a thousandth, naming the case on failure.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Math.h"

namespace jextest {

inline void ExpectVec(engine::Vector3 got, engine::Vector3 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
    EXPECT_NEAR(got.z, want.z, 1e-3) << what;
}

}  // namespace jextest
