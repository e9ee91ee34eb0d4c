// The configuration as scripts use it: GameConfig.localConfig and remoteConfig, GameUtil's platform
// tag, and the extra values reached by reference as "DictStrStr", from a game's class-style module.
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "startup/GameConfig.h"
#include "tests/script/ScriptHostFixture.h"

using namespace jex;
using Texts = std::vector<std::string>;

namespace {

// A settings screen as a game writes it: a class whose instances find their methods through the
// metatable, in a module that another requires.
const char* kSettingsView = R"LUA(
local SettingsView = {}
SettingsView.__index = SettingsView

function SettingsView.new(config) return setmetatable({config = config}, SettingsView) end

function SettingsView:line()
    local c = self.config
    return table.concat({c.platform, c.assetDomain, c.subVersion, GameUtil.gamePlatform,
                         tostring(GameUtil.IsTaptapPlatform)}, "|")
end

function SettingsView:remember(key, value)
    self.config.configs:Set(key, value)
    return self.config:GetConfig(key)
end

return SettingsView
)LUA";

const char* kMain = R"LUA(
events = {}
local function note(...) local t = {} for i = 1, select("#", ...) do t[i] = tostring(select(i, ...)) end
    events[#events + 1] = table.concat(t, " ") end

local SettingsView = require "game.ui.SettingsView"
local config = GameConfig.localConfig
note("same", GameConfig.localConfig == config, GameConfig.m_localConfig == config)
local view = SettingsView.new(config)
note(view:line())

-- The extra values: one map for the script and the configuration.
local configs = config.configs
note("remember", view:remember("channel", "tap"), config:GetConfig("channel"))
configs:Add("zone", "cn")
note("add again", pcall(configs.Add, configs, "zone", "us"))
note("count", configs.Count, #configs, tostring(configs))
note("get", configs:Get("zone"), configs:Get("nothing"), configs:TryGetValue("zone"))
note("try", configs:TryGetValue("nothing"))
note("contains", configs:ContainsKey("zone"), configs:ContainsValue("tap"), configs:ContainsValue("nope"))
local order = {}
for k, v in pairs(configs) do order[#order + 1] = k .. "=" .. v end
note("pairs", table.concat(order, ","), table.concat(configs.Keys, ","), table.concat(configs.Values, ","))
note("remove", configs:Remove("zone"), configs:Remove("zone"), configs.Count)
note("fallback", config.m_resVersion == "", config.resVersion, config:GetConfig("resVersion"))
configs:Set("resVersion", "7_100")
note("fallback", config.resVersion, config.m_resVersion)

-- The announced versions.
local remote = GameConfig.remoteConfig
GameConfig.SetRemoteConfig(nil, "12_20480")
note("remote", remote.subVersion, remote.resVersion, GameConfig.remoteConfig == remote)
GameConfig.ResetConfig()
note("reset", remote.subVersion, remote.resVersion)
note("keys", GameConfig.LocalSubVersionKey, GameConfig.LocalResVersionKey)
local mine = RemoteGameConfig()
mine.subVersion = "5"
GameConfig.remoteConfig = mine
note("replaced", GameConfig.remoteConfig.subVersion)
local ok, err = pcall(function() GameConfig.remoteConfig = nil end)
note("nil record", ok, GameConfig.remoteConfig == mine)

-- A configuration a script makes stands alone.
local own = GameConfig()
own.configs:Set("channel", "other")
note("own", own.platform, own.m_platform, own:GetConfig("channel"), config:GetConfig("channel"))
)LUA";

class ConfigScripts : public jextest::ScriptHostTest {};

}  // namespace

TEST_F(ConfigScripts, AGameReadsItsConfigurationAndFillsTheExtraValues) {
    jextest::WriteFile(
        std::filesystem::path(package()) / "resources/config.json",
        R"({"m_platform": "taptap", "m_subVersion": "3", "m_assetDomain": "http://cdn.example.com"})");
    InstallScripts({{"main", kMain}, {"game.ui.SettingsView", kSettingsView}});
    StartLua();
    ASSERT_EQ(JexLuaManager::Instance()->mainState(), JexLuaManager::MainState::Ran)
        << JexLuaManager::Instance()->failure();
    EXPECT_EQ(TakeEvents(), (Texts{
                                "same true true",
                                "taptap|http://cdn.example.com|3|taptap|true",
                                "remember tap tap",
                                "add again false an entry with the key 'zone' is there already",
                                "count 2 2 map of 2",
                                "get cn nil true cn",
                                "try false nil",
                                "contains true true false",
                                "pairs channel=tap,zone=cn channel,zone tap,cn",
                                "remove true false 1",
                                "fallback true  ",
                                "fallback 7_100 7_100",
                                "remote 0 12_20480 true",
                                "reset 0 0",
                                "keys android1705_subVersion android1705_resVersion",
                                "replaced 5",
                                "nil record false true",
                                "own taptap taptap other tap",
                            }));
    // Native code sees what the script put there, and the other way round.
    auto config = GameConfig::localConfig();
    EXPECT_EQ(config->GetConfig("channel"), "tap");
    (*config->configs())["from native"] = "yes";
    EXPECT_EQ(JexLuaManager::Instance()
                  ->DoString("return GameConfig.localConfig.configs:Get('from native')")
                  .ToString(),
              "yes");
    EXPECT_EQ(GameConfig::remoteConfig()->subVersion, "5");
}

TEST_F(ConfigScripts, WithoutAPackagedConfigurationThePlatformTagIsAnError) {
    InstallScripts({{"main", R"LUA(
        events = {}
        events[#events + 1] = tostring(GameConfig.localConfig)
        local ok, err = pcall(function() return GameUtil.gamePlatform end)
        events[#events + 1] = tostring(ok) .. " " .. err
        ok = pcall(function() return GameUtil.IsTaptapPlatform end)
        events[#events + 1] = tostring(ok)
    )LUA"}});
    StartLua();
    auto events = TakeEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], "nil");
    EXPECT_NE(events[1].find("false "), std::string::npos);
    EXPECT_NE(events[1].find("GameUtil.gamePlatform: no packaged configuration is loaded"), std::string::npos)
        << events[1];
    EXPECT_EQ(events[2], "false");
    EXPECT_TRUE(Logged(engine::LogType::Error, "The packaged configuration \"config\" is missing"));
}
