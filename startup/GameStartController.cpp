/*
 * Drives the start screen from its first frame to the road that the remote configuration selects.
 * StartRoad resets the screen and the announced versions, and LoadConfigJson then fetches the
 * document and passes the result to Decide or, on failure, to OnLoadVersionConfigError. That one
 * retries and finally shows a dialog whose closing begins StartRoad again. Initialize brings up
 * the bundle manifest and the Lua host and reports their failures through the same dialog.
 */
#include "startup/GameStartController.h"

#include <fmt/format.h>

#include "foundation/GameUtil.h"
#include "foundation/JexDebug.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Time.h"
#include "platform/engine/WebRequest.h"
#include "script/JexLuaManager.h"
#include "startup/AssetBundleLoadManifestOperation.h"
#include "startup/AssetBundleManager.h"
#include "startup/CrashReporting.h"
#include "startup/GameBootstrap.h"
#include "startup/GameConfig.h"
#include "startup/UpdateDialogController.h"

namespace jex {

namespace {
void Fields(engine::ComponentType& t) {
    t.Field("waitTime", &GameStartController::waitTime)
        .Field("progressTime", &GameStartController::progressTime)
        .Field("progressTimer", &GameStartController::progressTimer)
        .Field("isProgressAnim", &GameStartController::isProgressAnim)
        .Field("m_loadTry", &GameStartController::m_loadTry)
        .Reference("m_tickText", &GameStartController::m_tickText)
        .Reference("m_progressImg", &GameStartController::m_progressImg)
        .Field("appUrl", &GameStartController::appUrl)
        .Field("unzipFail", &GameStartController::unzipFail);
}

// Static, so the message can be read without a controller at hand; each StartRoad clears it.
std::optional<std::string> g_shownError;
const bool g_reset = engine::RegisterStaticReset([] { g_shownError.reset(); });

// Where the document sends the start-up, for the log.
void LogRoad(const std::string& road) {
    engine::Log::Info("start-up road: " + road);
}
}  // namespace

JEX_DEFINE_COMPONENT(GameStartController, engine::Component, "GameStartController", &Fields)

const std::optional<std::string>& GameStartController::shownError() {
    (void)g_reset;
    return g_shownError;
}

std::string GameStartController::BindProgressText(int tick) {
    // ceil(tick / 120 x 100) in whole numbers, so that 12 gives 10 and not a rounding error's 11.
    const long long scaled = static_cast<long long>(tick) * 100;
    // Adding kBindTicks - 1 before the division rounds up: tick 1 gives (100 + 119) / 120 = 1, and
    // tick 120 gives 12119 / 120 = 100. Integer division already cuts negative values towards
    // zero, which is their ceiling, so tick -30 gives -25.
    const long long percent = scaled >= 0 ? (scaled + kBindTicks - 1) / kBindTicks : -(-scaled / kBindTicks);
    return std::string(kBindingText) + std::to_string(percent) + " % ";
}

void GameStartController::OnStart() {
    StartRoad();
}

// Runs at the first start and again after each load error dialog, so whatever a failed pass left
// on the bar, the timer, the alias flag and the remote versions has to be put back here.
void GameStartController::StartRoad() {
    g_shownError.reset();
    SetUpCrashReporting();
    engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
    if (engine::Transform* line = transform()->Find("bottom/bar/Text"))
        m_tickText = line->sceneObject()->GetComponent<engine::Text>();
    SetFill(0);
    if (engine::Transform* version = transform()->Find("bottom/VersionText"))
        if (auto* text = version->sceneObject()->GetComponent<engine::Text>()) text->setText("");
    // The bar stays hidden until LoadConfigJson has a decision.
    GameBootstrap::HideBar(*sceneObject());
    isProgressAnim = true;
    progressTimer = 0;
    GameUtil::isAlias = false;
    GameConfig::ResetConfig();
    GameMain();
}

void GameStartController::GameMain() {
    // The count belongs to one pass; the retries themselves start LoadConfigJson directly and so
    // keep it.
    m_loadTry = 0;
    StartRoutine(LoadConfigJson(0), "GameStartController.LoadConfigJson");
}

void GameStartController::OnFrame() {
    if (!isProgressAnim) return;
    progressTimer += static_cast<float>(engine::Time::deltaTime());
    // The bar fills evenly over progressTime and then the animation switches itself off. A
    // progressTime of 0 goes straight to the else branch, so the division never sees it.
    if (progressTimer < progressTime) {
        SetFill(progressTimer / progressTime);
    } else {
        SetFill(1);
        isProgressAnim = false;
        progressTimer = 0;
    }
}

engine::Routine GameStartController::LoadConfigJson(float delayTime) {
    // Set before the delay, so the text also stands while a retry is waiting. The first try passes
    // a delay of 0.
    SetTick(kCheckingText);
    co_await engine::WaitForSeconds(delayTime);

    engine::WebRequestPtr request;
    engine::AsyncOperationPtr sending;
    std::string url;
    try {
        url = GameConfig::RemoteConfigUrl();
    } catch (const GameConfigError& e) {
        // No packaged configuration, so no URL: the try fails with the reason.
        engine::Log::Error(std::string("The configuration document cannot be fetched: ") + e.what());
    }
    if (!url.empty()) {
        engine::Log::Info(fmt::format("[config url]:{0}", url));
        request = engine::WebRequest::Get(url);
        sending = request->Send();
        // The limit counts the frames' scaled time, so it stands still while the game is paused;
        // the request's own wall-clock time-out stays off.
        double elapsed = 0;
        while (!request->isDone()) {
            // Clearing the pointer makes a time-out look like a missing URL further down: no
            // result is read, no second warning is logged, and the try counts as failed.
            if (elapsed > kConfigTimeout) {
                request->Dispose();
                request.reset();
                JexDebug::Log("load config timeout.");
                break;
            }
            co_await engine::WaitForEndOfFrame();
            elapsed += engine::Time::deltaTime();
        }
    }

    // The animation may be finished or still running when the answer comes; either way the bar
    // starts again from empty.
    SetFill(0);
    isProgressAnim = false;
    progressTimer = 0;

    std::optional<ConfigDecision> decision;
    if (request && request->result() == engine::WebRequest::Result::Success) {
        decision = RemoteConfigDocument::Read(request->text());
    } else if (request) {
        engine::Log::Warning("The configuration document could not be fetched: " +
                             request->error().value_or("no answer"));
    }
    // Only now, because the text and the error above are read from the request.
    if (request) request->Dispose();

    if (!decision) {
        // A transport error, an error status, the time-out, no URL, or a document that the
        // configuration refuses (logged by the reading): the fetch's fail step.
        OnLoadVersionConfigError();
        co_return;
    }
    if (!GameUtil::isAlias) GameBootstrap::ShowBar(*sceneObject());
    Decide(*decision);
}

// The order of the tests is the priority: an application update wins over a patch check, so a
// decision with both open and update set never reaches CheckResPatch. Within the update, an empty
// appUrl selects the package and a filled one the link.
void GameStartController::Decide(const ConfigDecision& decision) {
    // A decision without a link leaves the field alone, so a value it already holds still counts.
    if (decision.appUrl) appUrl = *decision.appUrl;
    if (decision.open && appUrl.empty()) {
        LogRoad("application update (by package)");
        StartRoutine(UpdateApk(decision.minVersion, decision.apkName, static_cast<float>(decision.apkSize)),
                     "GameStartController.UpdateApk");
    } else if (decision.open) {
        LogRoad("application update (by link)");
        UpdateIpaByUrl(decision.minVersion);
    } else if (decision.update) {
        LogRoad("patch check");
        CheckResPatch();
    } else {
        LogRoad("direct hand-over");
        StartHandOver();
    }
}

void GameStartController::OnLoadVersionConfigError() {
    // MaxTryCount counts the retries and not the first fetch: a value of 3 would allow four
    // fetches before the dialog. Each retry is a new routine that first waits waitTime seconds.
    if (m_loadTry < MaxTryCount) {
        ++m_loadTry;
        StartRoutine(LoadConfigJson(waitTime), "GameStartController.LoadConfigJson");
        return;
    }
    JexDebug::Log(kConfigFailLog);
    m_loadTry = 0;
    ShowLoadError(kConfigFailText);
}

void GameStartController::ShowMessage(const std::string& msg, UI::Dialog::DialogCloseDelegate closeCallback) {
    engine::SceneObject* dialog = AssetBundleManager::InstantiateSceneObject(GameBootstrap::bootstrapPath,
                                                                             GameBootstrap::kDialogTemplate);
    if (!dialog) {
        // The bundle was whole when the screen came up; without its dialog nothing can be shown.
        GameBootstrap::FailStartup(std::string("The start-up bundle ") + GameBootstrap::bootstrapPath +
                                   " lost its template \"" + GameBootstrap::kDialogTemplate +
                                   "\"; the message was: " + msg);
        return;
    }
    auto* controller = dialog->GetComponent<UpdateDialogController>();
    // The template need not carry the controller; one is added when it is absent, so the message
    // always has a receiver.
    if (!controller) controller = dialog->AddComponent<UpdateDialogController>();
    controller->SetMessage(msg);
    UI::Dialog::Show(dialog, true, std::move(closeCallback));
}

void GameStartController::ShowLoadError(const std::string& msg) {
    // Recorded before the dialog is made, so it is there even if the dialog cannot be created.
    g_shownError = msg;
    // The dialog can outlive this component. The reference tests false once the component is gone,
    // where a captured this would dangle.
    engine::Ref<GameStartController> self(this);
    ShowMessage(msg, [self](UIDialogView* source, DialogState state) {
        if (self) self->LoadErrorDialogCloseDelegate(source, state);
    });
}

void GameStartController::LoadErrorDialogCloseDelegate(UIDialogView*, DialogState) {
    // Source and state are ignored, so every way of closing the dialog restarts the road.
    StartRoad();
}

engine::Routine GameStartController::Initialize() {
    auto manifest = AssetBundleManager::Initialize();
    co_await engine::WaitFor(engine::EnumeratorPtr(manifest));
    // The script host is started only after the manifest has loaded; a failure ends the routine
    // before Lua is touched.
    if (manifest->failed()) {
        engine::Log::Error("The bundle manifest could not be loaded: " + manifest->error);
        ShowLoadError(kLoadFailText);
        co_return;
    }
    engine::Ref<JexLuaManager> lua(JexLuaManager::Instance());
    if (!lua) co_return;  // the persistent root is gone: the game is shutting down
    engine::Ref<GameStartController> self(this);
    // Init only begins the work. The callback moves the bar, while the loop below watches the
    // state for the end.
    lua->Init([self](int tick) {
        if (self) self->LuaBindProgress(tick);
    });
    // The script host reports a failed script bundle through its state, not through the callback.
    using State = JexLuaManager::LoadState;
    while (lua && lua->loadState() != State::Ready && lua->loadState() != State::Failed) co_await nullptr;
    // The loop also ends when the host is destroyed during the wait, so this must be ruled out
    // before the state is read.
    if (!lua) co_return;
    if (lua->loadState() == State::Failed) ShowLoadError(kLoadFailText);
}

void GameStartController::LuaBindProgress(int tick) {
    // The text rounds up and the bar does not: tick 60 shows 50 % and half a bar, while tick 1
    // shows 1 % with a fill of about 0.008.
    if (m_tickText) m_tickText->setText(BindProgressText(tick));
    SetFill(static_cast<float>(tick) / kBindTicks);
}

void GameStartController::SetTick(const std::string& text) {
    if (m_tickText) m_tickText->setText(text);
}

void GameStartController::SetFill(float amount) {
    // StartRoad looks up the text but not this image, so the component's own reference must be set
    // or the bar does not move.
    if (m_progressImg) m_progressImg->setFillAmount(amount);
}

}  // namespace jex
