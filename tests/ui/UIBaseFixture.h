#pragma once
// UI tests on the sample's own UI base: the bundle "uibase.u3d" packed by jexpack from
// sample/bundles/uibase into this test's package, the packaged canvas template beside it, and a
// 1280 x 720 screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/Image.h"
#include "platform/engine/Text.h"
#include "tests/startup/BundleFixture.h"
#include "ui/UIManager.h"

namespace jextest {

template <class Base>
class UIBaseTestOf : public BundleTestOf<Base> {
  protected:
    void SetUp() override {
        BundleTestOf<Base>::SetUp();
        engine::Screen::SetSize(1280, 720);
        namespace fs = std::filesystem;
        const fs::path sample = JEX_SAMPLE_DIR;
        const fs::path out = this->PlatformFolder() / "uibase.u3d";
        fs::create_directories(out.parent_path());
        const std::string cmd = std::string("'") + JEXPACK_PATH + "' bundle --desc '" +
                                (sample / "bundles/uibase/bundle.json").string() + "' --out '" +
                                out.string() + "' >/dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        const fs::path canvas = fs::path(this->package()) / "resources/Prefabs/Canvas.json";
        fs::create_directories(canvas.parent_path());
        fs::copy_file(sample / "package/resources/Prefabs/Canvas.json", canvas);
    }

    static jex::UIManager* ui() { return jex::UIManager::Instance(); }
    static float MaskAlpha() { return ui()->modalImage()->color().a; }
    static bool MaskShown() { return ui()->modal()->activeSelf(); }
    // The text of o's direct child "Text".
    static std::string TextOf(const engine::SceneObject* o) {
        return o->transform()->Find("Text")->sceneObject()->GetComponent<engine::Text>()->text();
    }
};

using UIBaseTest = UIBaseTestOf<EngineTest>;

}  // namespace jextest
