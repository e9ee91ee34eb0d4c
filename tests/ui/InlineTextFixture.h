#pragma once
// Texts with inline images on an overlay canvas over a 1280 x 720 screen, with an event system, the
// script host's registrations, and the item atlas "atlasitem.u3d": a 64 x 32 texture with the
// sprites "smile" (24 x 24) and "coin" (16 x 16).
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Input.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Texture2D.h"
#include "platform/lua/EngineBindings.h"
#include "tests/platform/LuaTestFixture.h"
#include "tests/startup/BundleFixture.h"
#include "ui/EmojiText.h"
#include "ui/UIBindings.h"

namespace jextest {

using engine::Vector2;

class InlineTextTest : public BundleTestOf<LuaTest> {
  protected:
    void SetUp() override {
        BundleTestOf::SetUp();
        engine::Screen::SetSize(1280, 720);
        AtlasBundle();
        canvas = engine::SceneObject::Create("Canvas", nullptr, engine::RectTransform::StaticType());
        canvas->AddComponent<engine::Canvas>();
        engine::SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        for (auto r : jexlua::EngineBindList()) r(lua->state());
        for (auto r : jex::UIBindList()) r(lua->state());
        UseModules();
    }

    void AtlasBundle() {
        engine::AssetBundleWriter w("atlasitem.u3d");
        std::vector<std::uint8_t> rgba(64 * 32 * 4, 255);
        w.Add("atlas", engine::AssetKind::Texture, engine::Texture2D(64, 32, rgba).EncodePng());
        w.Add("smile", engine::AssetKind::Sprite, {}, {{"texture", "atlas"}, {"rect", {0, 0, 24, 24}}});
        w.Add("coin", engine::AssetKind::Sprite, {}, {{"texture", "atlas"}, {"rect", {24, 0, 16, 16}}});
        WriteBytes(PlatformFolder() / "atlasitem.u3d", w.Finish());
    }

    // A text of 20 px, upper-left aligned, in a rectangle of that size at the canvas's centre
    // (the screen's centre, (640, 360)).
    template <class T = jex::EmojiText>
    T* MakeText(Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
        auto* o =
            engine::SceneObject::Create("Chat", canvas->transform(), engine::RectTransform::StaticType());
        o->layer = 5;
        auto* rt = static_cast<engine::RectTransform*>(o->transform());
        rt->sizeDelta = size;
        rt->pivot = pivot;
        auto* t = o->AddComponent<T>();
        t->setFontSize(20);
        return t;
    }

    static void Click(Vector2 local) {
        engine::Input::SimulateTap(0, {640 + local.x, 360 + local.y});
        Step(2);
    }

    engine::SceneObject* canvas = nullptr;
};

}  // namespace jextest
