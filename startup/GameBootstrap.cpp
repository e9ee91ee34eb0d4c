/*
 * Puts the start screen on the display, or ends the run with a stored reason when that is
 * impossible. OnStart runs OnGame, which instantiates the screen, proves that the dialog template
 * loads too, and only then parents and stretches the screen. Failures go through FailStartup,
 * which GameStartController also uses when the dialog cannot be made later.
 */
#include "startup/GameBootstrap.h"

#include "foundation/GameUtil.h"
#include "foundation/PathUtil.h"
#include "platform/engine/Application.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Image.h"
#include "platform/engine/Log.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Transform.h"
#include "startup/AssetBundleManager.h"
#include "startup/GameConfig.h"

namespace jex {

JEX_DEFINE_COMPONENT(GameBootstrap, engine::Component, "GameBootstrap", nullptr)

namespace {
std::optional<std::string> g_failure;
const bool g_reset = engine::RegisterStaticReset([] { g_failure.reset(); });

// Parts that the screen lacks are skipped. For the bar, the image is switched off and not the
// object, because the progress text "bottom/bar/Text" is a child of it and would vanish as well.
void SetBar(engine::SceneObject& screen, bool shown) {
    if (engine::Transform* bar = screen.transform()->Find("bottom/bar"))
        if (auto* image = bar->sceneObject()->GetComponent<engine::Image>()) image->setEnabled(shown);
    if (engine::Transform* fill = screen.transform()->Find("bottom/bar/progress"))
        fill->sceneObject()->SetActive(shown);
}
}  // namespace

const std::optional<std::string>& GameBootstrap::startupFailure() {
    (void)g_reset;
    return g_failure;
}

void GameBootstrap::FailStartup(const std::string& why) {
    engine::Log::Error(why);
    g_failure = why;
    engine::Application::Quit();
}

void GameBootstrap::HideBar(engine::SceneObject& screen) {
    SetBar(screen, false);
}
void GameBootstrap::ShowBar(engine::SceneObject& screen) {
    SetBar(screen, true);
}

void GameBootstrap::OnStart() {
    OnGame();
}

void GameBootstrap::OnGame() {
    // A new attempt must not report the reason of an earlier one.
    g_failure.reset();
    engine::SceneObject* screen = AssetBundleManager::InstantiateSceneObject(bootstrapPath, kScreenTemplate);
    if (!screen) {
        // A bundle that is not loaded and a loaded bundle without the template both give a null
        // screen; this test tells them apart for the message.
        if (!AssetBundleManager::GetLoadedAssetBundle(bootstrapPath))
            FailStartup(std::string("The start-up bundle ") + bootstrapPath + " is missing or damaged: " +
                        PathUtil::GetAssetBundleFilePath(bootstrapPath) + " does not open");
        else
            FailStartup(std::string("The start-up bundle ") + bootstrapPath + " has no usable template \"" +
                        kScreenTemplate + "\"");
        return;
    }
    // The message dialog comes from the same bundle: without it no error could ever be shown, so its
    // absence is found now rather than at the first error.
    if (!AssetBundleManager::LoadAsset(bootstrapPath, kDialogTemplate,
                                       engine::AssetType::Of<engine::SceneObject>(), false)) {
        // The screen already exists here without a parent, so it is removed before the run ends.
        engine::Destroy(screen);
        FailStartup(std::string("The start-up bundle ") + bootstrapPath + " has no usable template \"" +
                    kDialogTemplate + "\"");
        return;
    }
    screen->setName(kScreenTemplate);
    screen->transform()->SetParent(transform(), false);
    if (auto* rect = dynamic_cast<engine::RectTransform*>(screen->transform())) {
        // Anchors on the parent's corners with zero offsets make the screen fill the parent at
        // whatever size it has.
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        rect->setOffsetMin({0, 0});
        rect->setOffsetMax({0, 0});
    } else {
        engine::Log::Warning(
            "GameBootstrap: the start screen has no rectangle transform; it is not stretched", screen);
    }
    GameUtil::SetLayer(screen->transform(), GameUtil::UILayer);
    // A prefix test, so tags with a suffix match too. Without a packaged configuration the bar
    // stays as it is.
    if (auto config = GameConfig::localConfig(); config && config->platform().starts_with("fennick"))
        HideBar(*screen);
    engine::Log::Info("GameBootstrap: the start screen is up");
}

}  // namespace jex
