// The application update of the start screen's controller: the package road through the native
// bridge, whose progress it shows, and the link road, which asks the player to open the
// document's link or to quit.
#include <jex/build_settings.h>

#include <algorithm>
#include <cctype>
#include <string_view>

#include "foundation/CurrentBundleVersion.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "script/NativeManager.h"
#include "startup/GameConfig.h"
#include "startup/GameStartController.h"

namespace jex {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

bool GameStartController::AppUrlAllowed(const std::string& url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    const std::string scheme = Lower(std::string_view(url).substr(0, colon));
    std::string_view list = build::kAppUrlSchemes;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        if (!item.empty() && Lower(item) == scheme) return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

engine::Routine GameStartController::UpdateApk(std::int32_t minVersion, std::string apkName, float apkSize) {
    if (CurrentBundleVersion::versionCode >= minVersion || !(apkSize > 0)) {
        CheckResPatch();
        co_return;
    }
    auto config = GameConfig::localConfig();
    const std::string url = (config ? config->assetDomain() : std::string()) + "/" + apkName + ".apk";
    // The phone is asked once; from here it downloads and installs by itself, and the start-up
    // only shows what it reports.
    engine::Ref<NativeManager> native(NativeManager::Instance());
    if (native) native->DownloadAPK(url, SizeText(apkSize));
    for (;;) {
        const std::int32_t p = native ? native->GetDownloadApkProgress() : 0;
        if (p >= 0) {
            SetTick((p == 0 ? kApkPreparingText : kApkDownloadingText) + std::to_string(p) + "%");
            SetFill(static_cast<float>(p) / 100);
            co_await engine::WaitForEndOfFrame();
            continue;
        }
        if (p == kApkPaused) {
            SetTick(kApkPausedText);
            co_await engine::WaitForEndOfFrame();
        } else if (p == kApkCancelled) {
            SetTick(kApkCancelledText);
            co_await engine::WaitForEndOfFrame();
            engine::Application::Quit();
            co_return;
        }
        SetFill(1);
        co_return;
    }
}

void GameStartController::UpdateIpaByUrl(std::int32_t minVersion) {
    if (CurrentBundleVersion::versionCode >= minVersion) {
        CheckResPatch();
        return;
    }
    engine::Ref<GameStartController> self(this);
    ShowMessage(kUpdateAppText, [self](UIDialogView* source, DialogState state) {
        if (self) self->OpenAppUrl(source, state);
    });
}

void GameStartController::OpenAppUrl(UIDialogView*, DialogState state) {
    if (state != DialogState::OK) {
        engine::Application::Quit();
        return;
    }
    if (!appUrl.empty() && !AppUrlAllowed(appUrl)) {
        // The document is outside input: a link that would start anything but a browser or the
        // store is not opened, and the start-up goes on as without a link.
        engine::Log::Warning("The update link \"" + appUrl + "\" is not opened: its scheme is not one of " +
                             build::kAppUrlSchemes);
        CheckResPatch();
        return;
    }
    if (appUrl.empty()) {
        CheckResPatch();
        return;
    }
    engine::Application::OpenURL(appUrl);
}

}  // namespace jex
