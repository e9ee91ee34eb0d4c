// Scripts reach the easing curves and the effects under their names: a class-style module that eases
// a value on the clock, and an effect whose end a Lua function hears.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/lua/EngineBindings.h"
#include "tests/platform/LuaTestFixture.h"
#include "ui/EffectController.h"
#include "ui/UIBindings.h"

namespace {

class EffectsLua : public jextest::LuaTest {
  protected:
    void SetUp() override {
        LuaTest::SetUp();
        // Both lists go into the same Lua state, because the tests mix engine types such as
        // Engine.Vector3 with Ease and the effect.
        for (auto r : jexlua::EngineBindList()) r(lua->state());
        for (auto r : jex::UIBindList()) r(lua->state());
        UseModules();
        // Fade requires curves in its first line yet is added before it; this works because the
        // module's body runs only once a script requires it.
        AddModule("game.fx.Fade", R"(
            local curves = require "game.fx.curves"
            local Fade = {}
            Fade.__index = Fade
            function Fade.new(length) return setmetatable({ length = length, elapsed = 0 }, Fade) end
            function Fade:advance(dt)
                self.elapsed = self.elapsed + dt
                return curves.at(self.elapsed / self.length)
            end
            return Fade
        )");
        AddModule("game.fx.curves", R"(
            local curves = {}
            function curves.at(t) return Ease.Spring(t) end
            return curves
        )");
    }
};

TEST_F(EffectsLua, ScriptsReachEaseByName) {
    EXPECT_EQ(Eval("Ease.QuadIn(2), Ease.ExpoOut(0), Ease.Linear(0.25), Ease.Spring(-1), Ease.Spring(2)"),
              "4.0,0.0,0.25,0.0,1.0");
    // No frame has been stepped, so the clock is at 0 and only the shift moves a curve: a quarter
    // of the way from 0 to 10 is 2.5. The calls without a shift show that scripts may leave it
    // out.
    EXPECT_EQ(
        Eval("Ease.Wave(0, 3, 5), Ease.Wave(1, 0, 2, 0.25), Ease.Loop(2, 0, 10, 0.25), Ease.Loop(2, 0, 10)"),
        "3.0,2.0,2.5,0.0");
    EXPECT_EQ(Eval(R"((function()
        local p = Ease.BSplineCurve(Engine.Vector3(0, 0, 0), Engine.Vector3(4, 0, 8), Engine.Vector3(2, 6, -4), 0.5)
        return p.x, p.y, p.z
    end)())"),
              "2.0,3.0,0.0");
    // The second advance brings elapsed to 0.75, so the spring gets 0.75 / 0.5 = 1.5 and clamps it
    // to 1.
    EXPECT_EQ(Eval(R"((function()
        local Fade = require "game.fx.Fade"
        local f = Fade.new(0.5)
        f:advance(0.25)
        return f:advance(0.5)
    end)())"),
              "1.0");
    EXPECT_NE(ErrorOf("Ease.QuadIn('x')"), "no error");
}

TEST_F(EffectsLua, AnEffectsEndReachesALuaFunction) {
    engine::SceneObject* o = engine::SceneObject::Create("fx");
    auto* e = o->AddComponent<jex::EffectController>();
    // The object was created directly, not spawned from the pool, and the script still reads the
    // effect after its end.
    e->autoRemove = false;
    // Push leaves the effect on the Lua stack and lua_setglobal pops it, so the stack stays
    // balanced.
    jexlua::Push(lua->state(), e);
    lua_setglobal(lua->state(), "effect");
    // The counter is a Lua global so that the later Eval can read what the callback changed.
    EXPECT_EQ(Eval(R"((function()
        ended = 0
        effect.onEffectEnd = function() ended = ended + 1 end
        effect.TimeScale = 2
        effect:Play()
        return effect.isPlaying, effect.EffectTime, effect.TimeScale, effect.isAlive, effect.autoRemove
    end)())"),
              "true,0.0,2.0,false,false");
    Step(2);  // a length of 0: the first frame step ends it
    // Two frames were stepped but the count is 1: the callback does not run again once the effect
    // has ended.
    EXPECT_EQ(Eval("ended, effect.isPlaying"), "1,false");
}

}  // namespace
