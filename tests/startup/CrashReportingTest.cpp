// The crash-reporting set-up of the start-up road, as the service's stand-in records it.
#include <gtest/gtest.h>
#include <jex/build_settings.h>

#include "platform/sdk/CrashReporter.h"
#include "startup/CrashReporting.h"
#include "tests/support/TestEngine.h"

namespace {

using jexsdk::CrashReporter;

class CrashReportingTest : public jextest::EngineTest {};

TEST_F(CrashReportingTest, EachRunOfTheRoadSetsTheServiceUpWithTheBuildsIdentifier) {
    CrashReporter::SetDebugMode(true);  // whatever was on before, the road turns it off
    jex::SetUpCrashReporting();
    jex::SetUpCrashReporting();  // the road again, after an error dialog or a restart
    const auto& r = CrashReporter::record();
    EXPECT_FALSE(r.debugMode);
    EXPECT_EQ(r.appId, jex::build::kCrashReporterAppId);
    EXPECT_EQ(r.initCount, 2);
    EXPECT_TRUE(r.exceptionHandler);
    ASSERT_EQ(r.logs.size(), 2u);  // one line a run
    EXPECT_EQ(r.logs[0].first, CrashReporter::Level::Info);
    EXPECT_EQ(r.sceneTag, 3450);
}

}  // namespace
