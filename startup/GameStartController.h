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

  protected:
    void OnStart() override;
    void OnFrame() override;

  private:
    void SetTick(const std::string& text);
    void SetFill(float amount);
    void Decide(const ConfigDecision& decision);
};

}  // namespace jex
