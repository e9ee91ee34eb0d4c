// Routines that wait on an enumerator: polled once a frame in the routines step, resumed in the frame
// whose MoveNext() is false, ended when it throws, and the same wait from a script's object.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Enumerator.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/lua/EngineBindings.h"
#include "platform/lua/EngineBindingsInternal.h"
#include "tests/platform/LuaTestFixture.h"

using namespace engine;

namespace {

std::vector<std::string> g_events;

std::string At(const std::string& what) {
    return what + "@" + std::to_string(Time::frameCount());
}

// Under way for `steps` polls; throws at the poll numbered `throwAt` (0: never).
class Countdown : public Enumerator {
  public:
    explicit Countdown(int steps, int throwAt = 0) : steps_(steps), throwAt_(throwAt) {}
    bool MoveNext() override {
        ++polls;
        g_events.push_back(At("poll"));
        if (polls == throwAt_) throw std::runtime_error("the step broke");
        return polls < steps_;
    }
    int polls = 0;

  private:
    int steps_, throwAt_;
};

// Frame and late-frame handlers around the routines step.
class Host : public Component {
    JEX_COMPONENT(Host)
  protected:
    void OnFrame() override { g_events.push_back(At("frame")); }
    void OnLateFrame() override { g_events.push_back(At("late")); }
};
JEX_DEFINE_COMPONENT(Host, Component, "Test.EnumeratorHost", nullptr)

Routine WaitOn(Wait w) {
    g_events.push_back(At("wait"));
    co_await std::move(w);
    g_events.push_back(At("resumed"));
}

using Events = std::vector<std::string>;

class EnumeratorWait : public jextest::LuaTest {
  protected:
    void SetUp() override {
        LuaTest::SetUp();
        g_events.clear();
        host = SceneObject::Create("host")->AddComponent<Host>();
        Step();  // started: from now on the host's frame handlers run
        g_events.clear();
    }
    Host* host = nullptr;
};

}  // namespace

TEST_F(EnumeratorWait, PolledInTheRoutinesStepUntilMoveNextIsFalse) {
    auto op = std::make_shared<Countdown>(3);
    host->StartRoutine(WaitOn(WaitFor(op)));
    Step(4);
    EXPECT_EQ(g_events, (Events{"wait@1", "frame@2", "poll@2", "late@2", "frame@3", "poll@3", "late@3",
                                "frame@4", "poll@4", "resumed@4", "late@4", "frame@5", "late@5"}));
    EXPECT_EQ(op->polls, 3);
}

TEST_F(EnumeratorWait, DoneAtTheFirstPollStillResumesInALaterFrameAndEachWaiterPolls) {
    auto op = std::make_shared<Countdown>(1);
    // co_await of the enumerator itself, as the manager's callers write it.
    auto direct = [](std::shared_ptr<Countdown> e) -> Routine {
        co_await e;
        g_events.push_back(At("direct"));
    };
    host->StartRoutine(direct(op));
    host->StartRoutine(WaitOn(WaitFor(op)));
    EXPECT_EQ(g_events, (Events{"wait@1"}));  // nothing polled in the frame the waits began
    Step();
    EXPECT_EQ(g_events, (Events{"wait@1", "frame@2", "poll@2", "poll@2", "direct@2", "resumed@2", "late@2"}));
}

TEST_F(EnumeratorWait, AThrowingStepEndsTheRoutineWithALogLineAndAGoneOwnerStopsThePolls) {
    auto broken = std::make_shared<Countdown>(5, 2);
    auto h = host->StartRoutine(WaitOn(WaitFor(broken)), "loader");
    Step(4);
    EXPECT_TRUE(h->done);
    EXPECT_EQ(broken->polls, 2);
    EXPECT_TRUE(Logged(LogType::Error, "Routine loader ended: the work it waited on failed: the step broke"));
    EXPECT_TRUE(std::none_of(g_events.begin(), g_events.end(),
                             [](const std::string& e) { return e.starts_with("resumed"); }));

    auto slow = std::make_shared<Countdown>(100);
    auto* other = SceneObject::Create("other")->AddComponent<Host>();
    auto h2 = other->StartRoutine(WaitOn(WaitFor(slow)));
    Step(2);
    EXPECT_EQ(slow->polls, 2);
    DestroyImmediate(other->sceneObject());
    Step(3);
    EXPECT_EQ(slow->polls, 2);
    EXPECT_TRUE(h2->done);
}

TEST_F(EnumeratorWait, ScriptsPassObjectsOfTypesBasedOnEngineEnumerator) {
    lua_State* L = lua->state();
    jexlua::RegisterEngineWaits(L);
    jexlua::Class<Countdown, Enumerator>(L, "Test.Countdown")
        .Constructor<int>()
        .Field<&Countdown::polls>("polls");
    lua->DoString("op = Test.Countdown(2)");
    auto ins = lua->Global("op");
    Wait w = jexlua::WaitFromLua(ins, "Test.Run", "ins");
    ASSERT_EQ(w.kind, Wait::Kind::Enumerator);
    host->StartRoutine(WaitOn(w));
    Step(2);
    EXPECT_EQ(Eval("op.polls"), "2");
    EXPECT_NE(std::find(g_events.begin(), g_events.end(), "resumed@3"), g_events.end());
    // The base's member reaches the derived object; the script drives it as well.
    EXPECT_EQ(Eval("op:MoveNext(), op.polls"), "false,3");

    for (const char* bad : {"5", "{}", "'x'"}) {
        lua->DoString(std::string("bad = ") + bad);
        try {
            jexlua::WaitFromLua(lua->Global("bad"), "Test.Run", "ins");
            ADD_FAILURE() << bad << " was taken";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("wait instruction or nil expected"), std::string::npos)
                << e.what();
        }
    }
}
