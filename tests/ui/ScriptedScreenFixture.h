#pragma once
// Scripted screens: a started script host with the test's modules, on a 1280 x 720 screen with an
// overlay canvas, an event system and a full-screen "Back" image that takes hits. Touches go
// through the real event system (engine::Input's simulated touches).
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "tests/script/ScriptHostFixture.h"

namespace jextest {

class ScriptedScreenTest : public ScriptHostTest {
  protected:
    // Installs main plus the given modules, starts the host and builds the screen.
    void StartWith(std::vector<std::pair<std::string, std::string>> modules) {
        modules.emplace_back("main", "events = {}");
        InstallScripts(modules);
        engine::Screen::SetSize(1280, 720);
        StartLua();
        ASSERT_TRUE(jex::JexLuaManager::Instance()->isReady());
        canvas = engine::SceneObject::Create("Canvas", nullptr, engine::RectTransform::StaticType());
        canvas->AddComponent<engine::Canvas>();
        engine::SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        back = Element("Back", canvas, {0, 0}, {0, 0});
        auto* rt = static_cast<engine::RectTransform*>(back->transform());
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->setOffsetMin({0, 0});
        rt->setOffsetMax({0, 0});
    }

    // An image of that size whose centre lies `at` pixels from its parent's centre; drawn after
    // (in front of) everything made before it.
    static engine::SceneObject* Element(const std::string& name, engine::SceneObject* parent,
                                        engine::Vector2 at, engine::Vector2 size = {200, 100}) {
        auto* o = engine::SceneObject::Create(name, parent->transform(), engine::RectTransform::StaticType());
        auto* rt = static_cast<engine::RectTransform*>(o->transform());
        rt->sizeDelta = size;
        rt->setAnchoredPosition(at);
        o->AddComponent<engine::Image>();
        return o;
    }

    // Makes obj the global `name` of the running state.
    template <class T>
    static void SetGlobal(const char* name, T* obj) {
        lua_State* L = jex::JexLuaManager::lua()->state();
        jexlua::Push(L, obj);
        lua_setglobal(L, name);
    }
    // Runs a chunk of the running state; "" or the error it raised.
    static std::string Run(const std::string& code) {
        auto r = jex::JexLuaManager::lua()->TryDoString(code, "=test");
        return r.ok() ? "" : r.error.message;
    }

    engine::SceneObject* canvas = nullptr;
    engine::SceneObject* back = nullptr;
};

}  // namespace jextest
