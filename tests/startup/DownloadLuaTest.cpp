// The download queue, the language folders and the sprite asset as a game's scripts use them: a
// class-style downloader module that another module requires, against the loopback server.
#include <gtest/gtest.h>

#include "platform/engine/Application.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Sprite.h"
#include "platform/lua/EngineBindings.h"
#include "startup/DownloadManager.h"
#include "startup/StartupBindings.h"
#include "tests/platform/LuaTestFixture.h"
#include "tests/support/HttpServer.h"

namespace {

const char* kDownloader = R"LUA(
local Downloader = {}
Downloader.__index = Downloader

function Downloader.new(log)
    local self = setmetatable({log = log}, Downloader)
    local m = DownloadManager.instance
    m.OnError = function(e) self:note("error " .. e) end
    m.OnFinish = function() self:note("finish " .. tostring(m.isDownloading)) end
    return self
end

function Downloader:note(line) self.log[#self.log + 1] = line end

function Downloader:fetch(url, body)
    local function done(www)
        self:note(www.url:match("/%w+$") .. " " .. (www.error or www.text) .. " " .. www.responseCode)
    end
    local req = body and DownloadManager.Request(url, done, body) or DownloadManager.Request(url, done)
    DownloadManager.instance:Push(req)
    return req
end

function Downloader:start() DownloadManager.instance:Excute() end

return Downloader
)LUA";

class DownloadScripts : public jextest::LuaTest {
  protected:
    void SetUp() override {
        LuaTest::SetUp();
        for (auto r : jexlua::EngineBindList()) r(lua->state());
        for (auto r : jex::StartupBindList()) r(lua->state());
        UseModules();
        AddModule("game.net.Downloader", kDownloader);
        server.AddStatus("/hello", 200, "world");
        server.AddStatus("/missing", 404, "gone");
        server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("got " + req.body, "text/plain");
        });
        server.Start();
    }
    void TearDown() override {
        server.Stop();
        LuaTest::TearDown();
    }
    jextest::HttpServer server;
};

}  // namespace

TEST_F(DownloadScripts, AModuleQueuesRequestsAndHearsEveryAnswer) {
    lua->DoString("log = {} local D = require 'game.net.Downloader' d = D.new(log)");
    lua->DoString("d:fetch('" + server.Url("/missing") + "') d:fetch('" + server.Url("/hello") +
                  "') r = d:fetch('" + server.Url("/echo") + "', 'a=1') d:start()");
    EXPECT_EQ(Eval("DownloadManager.instance.isDownloading, DownloadManager.TIME_OUT, r.bytes, r.form"),
              "true,30.0,a=1,nil");
    ASSERT_TRUE(StepUntil([&] { return Eval("#log") == "5"; }));
    EXPECT_EQ(
        Eval("table.concat(log, '|')"),
        "error HTTP/1.1 404 Not Found|/missing HTTP/1.1 404 Not Found 404|/hello world 200|/echo got a=1 "
        "200|finish true");
    EXPECT_EQ(Eval("DownloadManager.instance.isDownloading, DownloadManager.instance.CurrentProgress"),
              "false,1.0");
    // Requests as scripts edit them, and the forms they post.
    EXPECT_EQ(Eval("r.url:match('/%w+$'), r.header"), "/echo,nil");
    lua->DoString(
        "local f = Engine.WebForm() f:AddField('k', 'v') r.form = f r.bytes = nil "
        "r.header = {['X-Id'] = '7'} w = r:MakeWWw()");
    EXPECT_EQ(Eval("w.url == r.url, w.isDone, w.error, r.header['X-Id']"), "true,false,nil,7");
    EXPECT_NE(ErrorOf("DownloadManager.Request()").find("no overload"), std::string::npos);
    EXPECT_EQ(ErrorOf("DownloadManager.instance:Dispose() DownloadManager.instance:Excute()"), "no error");
    EXPECT_TRUE(Logged(engine::LogType::Warning, "no requests"));
}

TEST_F(DownloadScripts, LanguagesAndTheSpriteAsset) {
    engine::Application::SetSystemLanguage(13);
    EXPECT_EQ(
        Eval("AbLanguageManager.LocalKey, AbLanguageManager.DefaultLang, AbLanguageManager.LocalLanguage, "
             "AbLanguageManager.GetCurLanguageDir()"),
        "Language_Key,/zh/,13,/fu/");
    lua->DoString("AbLanguageManager.LocalLanguage = 41");
    EXPECT_EQ(Eval("AbLanguageManager.GetCurLanguageDir(), AbLanguageManager.GetLanguageDir(10), "
                   "Engine.Prefs.GetInt('Language_Key'), Engine.Application.systemLanguage"),
              "/zh_Hant/,/en/,41,13");

    auto* tex =
        engine::AdoptAsset(std::make_unique<engine::Texture2D>(2, 2, std::vector<std::uint8_t>(16, 255)));
    auto* sprite = engine::AdoptAsset(
        std::make_unique<engine::Sprite>(tex, engine::Rect{0, 0, 2, 2}, engine::Vector2{}));
    lua->SetGlobal("icon", sprite);
    lua->DoString("holder = SpriteScriptableObject() before = holder.sprite holder.sprite = icon");
    EXPECT_EQ(Eval("before, holder.sprite == icon, holder.sprite.rect.width"), "nil,true,2.0");
    engine::ReleaseAsset(sprite);
    EXPECT_EQ(Eval("holder.sprite"), "nil");
}
