// Scripts reach the sound manager, its handles and the microphone manager under their names, from a
// class-style module as games write them.
#include <gtest/gtest.h>

#include "audio/AudioBindings.h"
#include "platform/engine/Microphone.h"
#include "platform/lua/EngineBindings.h"
#include "tests/audio/AudioFixture.h"
#include "tests/platform/LuaTestFixture.h"

namespace {

// Runs Lua snippets against the bound sound and microphone classes and compares the joined text of
// what they return. SetUp starts the audio fixture first, then registers the engine and audio
// bindings on the Lua state, and last adds the module that the effect test requires. Bundles are
// written by the test before its script plays them.
class AudioLua : public jextest::AudioTestOf<jextest::LuaTest> {
  protected:
    void SetUp() override {
        AudioTestOf::SetUp();
        for (auto r : jexlua::EngineBindList()) r(lua->state());
        for (auto r : jex::AudioBindList()) r(lua->state());
        UseModules();
        // SetVolume and SetLooped are chained straight onto PlaySound, so each has to hand back
        // the handle itself for self.handle to be the sound.
        AddModule("game.sound.Sfx", R"(
            local Sfx = {}
            Sfx.__index = Sfx
            function Sfx.new(name) return setmetatable({ name = name }, Sfx) end
            function Sfx:play(volume)
                self.handle = SoundManager.PlaySound(self.name):SetVolume(volume):SetLooped(true)
                return self.handle
            end
            return Sfx
        )");
    }
};

TEST_F(AudioLua, ScriptsPlayEffectsAndReadTheirHandles) {
    Effect("Hit");
    // The handle's own factor of 0.5 times the sound volume of 1 gives the source 0.5. Setting the
    // volume after play also shows that it reaches an effect already sounding.
    EXPECT_EQ(Eval(R"((function()
        local Sfx = require "game.sound.Sfx"
        local h = Sfx.new("Hit"):play(0.5)
        SoundManager.SetSoundVolume(1)
        return h.IsValid, h.Name, h:GetVolume(), h.Source.volume, h.Source.loop, SoundManager.GetSoundVolume()
    end)())"),
              "true,Hit,0.5,0.5,true,1.0");
    // A refused sound still comes back as a handle, so a script can read IsValid without a nil
    // check.
    EXPECT_EQ(Eval("SoundManager.PlaySound('sounds/hit.u3d', '').IsValid"), "false");
    EXPECT_EQ(Eval("SoundManager.IsValid(), SoundManager.Instance ~= nil"), "true,true");
}

TEST_F(AudioLua, ScriptsRecordAndTheUploadCallbackIsOptional) {
    engine::Microphone::SetSource(std::make_unique<engine::ToneMicrophoneSource>(440.0, 0.5f));
    lua->DoString("MicrophoneManager.Instance:RecordStart()");
    Step(30);
    // Twelve blocks of 7,056 make 84,672; the rest of the half second is less than a block.
    EXPECT_EQ(Eval("MicrophoneManager.Instance:RecordEnd(), MicrophoneManager.Instance:GetChannels()"),
              "84672,1");
    EXPECT_NE(ErrorOf("MicrophoneManager.Instance:DecodeRecord('', 320, 1)").find("no voice data"),
              std::string::npos);
    // The recording above left a voice file to send. With no callback given, the refused
    // connection shows only as a warning, some frames later.
    lua->DoString("MicrophoneManager.Instance:UploadRecord('http://127.0.0.1:1/', '1', '2', '3')");
    EXPECT_TRUE(StepUntil([] { return Logged(engine::LogType::Warning, "127.0.0.1"); }));
}

}  // namespace
