#pragma once
// The start screen's controller: takes the game from the start screen to the running scripts. It
// sets up crash reporting, fetches the remote configuration document (10 s of scaled time a try, a
// pause of 1 s and three retries), lets the document choose the road, then loads the bundle manifest
// and starts the script host, whose binding progress it shows. One status line and one progress bar
// tell the player where it is; its own message dialog ("UpdateDialog" of the start-up bundle) shows
// prompts and errors, and closing the error dialog runs the whole road again.
//
// A document that the configuration refuses fails the try as a failed fetch does. A manifest that
// does not load, or a script host that reports a failed script bundle, shows the load-error dialog.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Image.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Text.h"
#include "startup/PatchArchive.h"
#include "startup/RemoteConfigDocument.h"
#include "ui/Dialog.h"

namespace jex {

class GameStartController : public engine::Component {
    JEX_COMPONENT(GameStartController)
  public:
    static constexpr const char* kCheckingText = "正在检查版本，请稍候...";
    static constexpr const char* kConfigFailLog = "获取配置失败.";
    static constexpr const char* kConfigFailText = "获取配置失败，请稍候重试或退出游戏后重试！";
    static constexpr const char* kLoadFailText = "加载本地资源失败，请稍候重试或退出游戏后重试！";
    static constexpr const char* kBindingText = "请稍候，正在加载本地资源(不消耗流量)...";
    static constexpr double kConfigTimeout = 10;  // seconds of scaled time a fetch may take
    static constexpr std::int32_t MaxTryCount = 3;
    static constexpr std::int32_t kBindTicks = 120;  // the binding tick that fills the bar

    float waitTime = 1.0f;
    float progressTime = 3.0f;
    float progressTimer = 0;
    bool isProgressAnim = false;
    std::int32_t m_loadTry = 0;
    engine::Ref<engine::Text> m_tickText;
    engine::Ref<engine::Image> m_progressImg;
    std::string appUrl;
    bool unzipFail = false;

    // The start-up road from its first step; the load-error dialog's closing runs it again.
    void StartRoad();
    void GameMain();
    engine::Routine LoadConfigJson(float delayTime);
    void OnLoadVersionConfigError();
    void ShowMessage(const std::string& msg, UI::Dialog::DialogCloseDelegate closeCallback);
    void ShowLoadError(const std::string& msg);
    void LoadErrorDialogCloseDelegate(UIDialogView* source, DialogState state);
    engine::Routine Initialize();
    void LuaBindProgress(int tick);

    // The status line's text for a binding tick: the text, ceil(tick / 120 x 100), " % ".
    static std::string BindProgressText(int tick);
    // The message of the error dialog on screen, from its showing until the road starts again; for
    // the player's verdict at the end of a run. Reset with the statics.
    static const std::optional<std::string>& shownError();

    // ---- The patch road and the application update (GameStartControllerPatch.cpp and
    // GameStartControllerUpdate.cpp).
    //
    // A patch archive is checked against its signature (the archive's URL + ".sig", fetched
    // first) before anything is unpacked; a missing or bad signature is a failed download: the
    // archive is deleted, nothing is unpacked, the version key stays, and the fail step runs. The
    // download streams to the kind's local archive file under a ceiling (PatchArchive). What was
    // unpacked is on disk for good before the version key is stored.
    static constexpr std::int32_t kPromptAboveKb = 15360;  // a larger resource patch asks first off Wi-Fi
    static constexpr const char* kResDownloadText = "请稍候，正在下载资源包...";
    static constexpr const char* kDataDownloadText = "请稍候，正在更新游戏...";
    static constexpr const char* kSizePromptText = "为了更好的游戏体验，需要更新下载{0}的增量包。";
    static constexpr const char* kResFailLog = "下载资源包失败.";
    static constexpr const char* kResFailText = "下载资源包失败，请稍候重试或退出游戏后重试！";
    static constexpr const char* kDataFailLog = "下载更新包失败.";
    static constexpr const char* kDataFailText = "下载更新包失败，请稍候重试或退出游戏后重试！";
    static constexpr const char* kUnpackingText = "请稍候，正在解压资源(不消耗流量)...";
    static constexpr const char* kUnpackedText = "解压完成";
    static constexpr const char* kApkPreparingText = "正在准备下载安装包，请稍候...";
    static constexpr const char* kApkDownloadingText = "正在后台下载安装包，请稍候...";
    static constexpr const char* kApkPausedText = "下载已被暂停，请查看下载管理器是否允许下载...";
    static constexpr const char* kApkCancelledText = "取消下载";
    static constexpr const char* kUpdateAppText = "为了更好的游戏体验，请更新到最新版本。";
    static constexpr std::int32_t kApkPaused = -300;
    static constexpr std::int32_t kApkCancelled = -1;

    void CheckResPatch();
    void CheckDataPatch();
    engine::Routine LoadUpdateResPatch(float delayTime);
    engine::Routine LoadUpdatePatch(float delayTime);
    void LoadUpdateResPatchFail();
    void LoadUpdatePatchFail();
    void UpdateDialogCloseDelegate(UIDialogView* source, DialogState state);
    // Unpacks file into dir, ten entries a frame; unzipFail tells whether any entry failed.
    engine::Routine UnpackFiles(std::string file, std::string dir, bool isFirst);
    engine::Routine UpdateApk(std::int32_t minVersion, std::string apkName, float apkSize);
    void UpdateIpaByUrl(std::int32_t minVersion);
    void OpenAppUrl(UIDialogView* source, DialogState state);

    // Whether this device lacks the patch of that kind that the remote document announces.
    static bool PatchNeeded(PatchKind kind);
    // The local platform folder that patches land in: persistent/1705/android/ (debug/android/).
    static std::string PatchFolder();
    // The size prompt's message for a resource patch of sizeKb, or none when no prompt is due
    // (a small patch, or a device on Wi-Fi or another local network).
    static std::optional<std::string> SizePrompt(std::int32_t sizeKb);
    // value with thousands separators and one decimal, then "M" (85 gives 85.0M), whatever the
    // locale.
    static std::string SizeText(double value);
    // The link's scheme is one of the build's list (JEX_APP_URL_SCHEMES), compared without case.
    static bool AppUrlAllowed(const std::string& url);

  protected:
    void OnStart() override;
    void OnFrame() override;

  private:
    void SetTick(const std::string& text);
    void SetFill(float amount);
    void Decide(const ConfigDecision& decision);

    // The patch road's own steps, one routine for both kinds.
    engine::Routine LoadPatch(PatchKind kind, float delayTime);
    void PatchFailed(PatchKind kind);
    void StartHandOver();
};

}  // namespace jex
