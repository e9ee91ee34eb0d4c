// Starting a state: the registrations spread over frames with their progress values, then the
// layer's own functions and the native libraries, then completion.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "tests/platform/LuaTestFixture.h"

namespace {

// Checks how LuaServer::Start brings up a Lua state with a component as its driver. The fixture's
// Run hands it lists of registrations, steps frames until completion and records each progress
// value with its frame and the number of registrations run by then. The tests compare these
// records with the progress rule, look at the moment when the support functions and native
// libraries appear, and take the state or the driver away. The registrations here count, throw or
// bind one enum, and their counter is a global that SetUp sets back to zero.
class BindDriver : public engine::Component {
    JEX_COMPONENT(BindDriver)
};
JEX_DEFINE_COMPONENT(BindDriver, engine::Component, "Test.LuaBindDriver", nullptr)

int g_registered = 0;
void CountingRegistration(lua_State*) {
    ++g_registered;
}
void ThrowingRegistration(lua_State*) {
    throw std::runtime_error("registration broke");
}
void RealRegistration(lua_State* L) {
    jexlua::Enum<int>(L, "Test.Started", {{"yes", 1}});
}

struct Report {
    int value;
    std::int64_t frame;
    int registered;  // registrations run when it was reported
};

class LuaStart : public jextest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_registered = 0;
        lua = std::make_unique<jexlua::LuaServer>();
        driver = engine::SceneObject::Create("driver")->AddComponent<BindDriver>();
    }
    // The state goes before the engine does; left to the member's destructor, it would outlive
    // EngineTest::TearDown.
    void TearDown() override {
        lua.reset();
        EngineTest::TearDown();
    }
    // Starts with the lists given, records every report, and steps frames until completion.
    void Run(std::vector<jexlua::RegistrationList> lists, bool withProgress = true) {
        jexlua::BindOptions o;
        // BindOptions takes functions that return a list, so each list is captured by value and
        // does not depend on the loop variable.
        for (auto& l : lists) o.lists.push_back([l] { return l; });
        if (withProgress)
            o.progress = [this](int p) { reports.push_back({p, engine::Time::frameCount(), g_registered}); };
        o.completed = [this] { completedFrame = engine::Time::frameCount(); };
        startFrame = engine::Time::frameCount();
        ASSERT_TRUE(lua->Start(*driver, std::move(o)));
        // completedFrame ends the loop and Run does not reset it, so a test that calls Run again
        // clears it and reports first; with an old frame in it the loop would not step at all. The
        // limit of 1000 frames turns a start that never completes into a failure instead of a
        // hang.
        for (int i = 0; i < 1000 && !completedFrame; ++i) Step();
        ASSERT_TRUE(completedFrame);
    }
    std::vector<int> Values() const {
        std::vector<int> v;
        for (auto& r : reports) v.push_back(r.value);
        return v;
    }
    static jexlua::RegistrationList Dummies(int n) {
        return jexlua::RegistrationList(n, &CountingRegistration);
    }

    std::unique_ptr<jexlua::LuaServer> lua;
    BindDriver* driver = nullptr;
    std::vector<Report> reports;
    std::int64_t startFrame = 0;
    std::optional<std::int64_t> completedFrame;
};

TEST_F(LuaStart, ProgressFollowsTheRuleForAnyCount) {
    // 20 and 21 sit on either side of the smallest gap between two reports, and 0 must still
    // report 0, 2 and 100.
    for (int n : {0, 1, 20, 21, 22, 100, 246, 882, 1000}) {
        SCOPED_TRACE("N = " + std::to_string(n));
        reports.clear();
        completedFrame.reset();
        g_registered = 0;
        // Split over two lists: they are collected into one sequence.
        Run({Dummies(n / 3), Dummies(n - n / 3)});
        EXPECT_EQ(g_registered, n);
        ASSERT_GE(reports.size(), 3u);
        EXPECT_EQ(reports[0].value, 0);
        EXPECT_EQ(reports[1].value, 2);
        EXPECT_EQ(reports[0].frame, startFrame);
        EXPECT_EQ(reports[1].frame, startFrame);
        EXPECT_EQ(reports[1].registered, 0);
        const Report& last = reports.back();
        EXPECT_EQ(last.value, 100);
        EXPECT_EQ(last.registered, n);
        // Skips the fixed 0 and 2 at the front and the 100 at the back. The frame check below also
        // leaves out the first value after 2, because the first batch still runs in the start
        // frame.
        for (std::size_t i = 2; i + 1 < reports.size(); ++i) {
            const Report &r = reports[i], &prev = reports[i - 1];
            EXPECT_EQ(r.value % 5, 0);
            EXPECT_GT(r.value, prev.value);
            EXPECT_LT(r.value, 100);
            EXPECT_GE(r.registered - prev.registered, 21);
            // The registrations after a report run in the next frame.
            if (i > 2) {
                EXPECT_EQ(r.frame, prev.frame + 1);
            }
        }
        if (reports.size() > 3) {
            EXPECT_EQ(last.frame, reports[reports.size() - 2].frame + 1);
        }
        EXPECT_EQ(*completedFrame, last.frame + 1);
    }
}

TEST_F(LuaStart, ExactValuesForSmallCounts) {
    struct Case {
        int n;
        std::vector<int> values;
    };
    // Worked for 100: the registration with zero-based index 24 gives int(23.52) + 2 = 25. Index
    // 44 gives 45, but it is only 20 registrations after that report, so 45 is passed over and
    // index 49 gives 50.
    const Case cases[] = {
        {0, {0, 2, 100}},
        {1, {0, 2, 100}},
        {20, {0, 2, 100}},
        {21, {0, 2, 95, 100}},  // the 21st registration gives int(20/21 * 98) + 2 = 95
        {100, {0, 2, 25, 50, 70, 95, 100}},
    };
    for (const auto& c : cases) {
        reports.clear();
        completedFrame.reset();
        Run({Dummies(c.n)});
        EXPECT_EQ(Values(), c.values) << "N = " << c.n;
    }
}

TEST_F(LuaStart, SpreadsOverFramesWithoutAProgressCallback) {
    Run({Dummies(100)}, false);
    EXPECT_EQ(*completedFrame, startFrame + 5);  // four pauses at 25, 50, 70, 95, one after 100
}

TEST_F(LuaStart, SupportAndNativeLibrariesComeOneFrameAfterTheLastValue) {
    jextest::WriteFile(root() / "package" / "resources" / "lua3rdmeta.txt", "lpeg\r\n\nnosuchlib\n");
    jexlua::BindOptions o;
    // The throwing registration comes last; its error is logged and the start still completes.
    o.lists.push_back([] { return jexlua::RegistrationList{&RealRegistration, &ThrowingRegistration}; });
    std::vector<std::string> seen;
    o.progress = [&](int p) {
        if (p == 100) seen.push_back(lua->DoString("return J and 'J' or tostring(IsNull)").As<std::string>());
    };
    bool done = false;
    o.completed = [&] { done = true; };
    ASSERT_TRUE(lua->Start(*driver, std::move(o)));
    EXPECT_EQ(seen, std::vector<std::string>{"nil"});  // at 100 the support functions are not there yet
    EXPECT_FALSE(lua->bound());
    Step();
    ASSERT_TRUE(done);
    EXPECT_TRUE(lua->bound());
    EXPECT_TRUE(Logged(engine::LogType::Error, "registration broke"));
    EXPECT_TRUE(Logged(engine::LogType::Error, "Unknown native Lua library nosuchlib"));
    EXPECT_EQ(lua->DoString("return Test.Started.yes").As<int>(), 1);
    EXPECT_EQ(lua->DoString("return IsNull(nil)").As<bool>(), true);
    // Both words are captured, but the concatenation keeps just the first result of the match,
    // "hello". The "nil" shows that the library is reached through require and sets no global.
    auto match = lua->DoString(R"(
        local lpeg = require 'lpeg'
        local word = lpeg.C(lpeg.R('az') ^ 1)
        return lpeg.match(word * ' ' * word, 'hello world') .. '/' .. tostring(rawget(_G, 'lpeg')))");
    EXPECT_EQ(match.As<std::string>(), "hello/nil");
}

TEST_F(LuaStart, StopsWhenItsStateOrDriverGoes) {
    jexlua::BindOptions o;
    o.lists.push_back([] { return jexlua::RegistrationList(200, &CountingRegistration); });
    bool done = false;
    o.completed = [&] { done = true; };
    // The options are passed as a copy because the second Start below uses them again.
    ASSERT_TRUE(lua->Start(*driver, o));
    Step();
    // 100 registrations already pause four times, so after one step 200 are still under way when
    // the state is destroyed.
    lua.reset();
    Step(20);
    EXPECT_FALSE(done);

    // A driver on an inactive object cannot run the start.
    lua = std::make_unique<jexlua::LuaServer>();
    driver->sceneObject()->SetActive(false);
    EXPECT_FALSE(lua->Start(*driver, o));
}

}  // namespace
