// The patch road of the start screen's controller: the resource check with its size prompt, the
// data check, the download of each archive with its signature, the unpacking in batches and the
// retries.
#include <cmath>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "foundation/CurrentBundleVersion.h"
#include "foundation/GameUtil.h"
#include "foundation/PathUtil.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/WebRequest.h"
#include "startup/GameConfig.h"
#include "startup/GameStartController.h"
#include "startup/PatchSignature.h"
#include "startup/PatchUnpacker.h"

namespace jex {

namespace {

struct KindTexts {
    const char* progress;
    const char* failLog;
    const char* failText;
};

KindTexts Texts(PatchKind kind) {
    if (kind == PatchKind::Resource)
        return {GameStartController::kResDownloadText, GameStartController::kResFailLog,
                GameStartController::kResFailText};
    return {GameStartController::kDataDownloadText, GameStartController::kDataFailLog,
            GameStartController::kDataFailText};
}

std::string RemoteVersion(PatchKind kind) {
    auto remote = GameConfig::remoteConfig();
    return kind == PatchKind::Resource ? remote->resVersion : remote->subVersion;
}

std::string VersionKey(PatchKind kind) {
    return kind == PatchKind::Resource ? GameConfig::LocalResVersionKey() : GameConfig::LocalSubVersionKey();
}

const char* KindName(PatchKind kind) {
    return kind == PatchKind::Resource ? "resource" : "data";
}

// ceil(progress x 100): the percentage that the status line shows while an archive downloads.
std::string Percent(float progress) {
    return std::to_string(static_cast<long long>(std::ceil(static_cast<double>(progress) * 100))) + "%";
}

void RemoveArchive(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (ec) engine::Log::Error(fmt::format("cannot delete the patch archive {0}: {1}", path, ec.message()));
}

}  // namespace

std::string GameStartController::PatchFolder() {
    return engine::Application::persistentDataPath() + "/" +
           std::to_string(CurrentBundleVersion::versionCode) + "/" +
           PathUtil::GetPlatformFolderForAssetBundles() + "/";
}

bool GameStartController::PatchNeeded(PatchKind kind) {
    const std::string remote = RemoteVersion(kind);
    if (remote == "0") return false;
    if (auto config = GameConfig::localConfig()) {
        const std::string& packaged =
            kind == PatchKind::Resource ? config->resVersion() : config->subVersion();
        if (packaged == remote) return false;
    }
    const std::string stored = engine::Prefs::GetString(VersionKey(kind), "");
    if (stored.empty() || stored != remote) return true;
    // The version is unpacked, unless the unpacked files were cleared since.
    std::error_code ec;
    return !std::filesystem::is_directory(std::filesystem::symlink_status(PatchFolder(), ec));
}

std::string GameStartController::SizeText(double value) {
    // One decimal, the half rounded away from zero, and the whole part grouped by three with ",",
    // by hand: the C library's grouping would follow the locale.
    const long long tenths = std::llround(std::fabs(value) * 10);
    std::string whole = std::to_string(tenths / 10);
    for (auto i = static_cast<long long>(whole.size()) - 3; i > 0; i -= 3)
        whole.insert(static_cast<std::size_t>(i), ",");
    return (value < 0 && tenths != 0 ? "-" : "") + whole + "." + std::to_string(tenths % 10) + "M";
}

std::optional<std::string> GameStartController::SizePrompt(std::int32_t sizeKb) {
    if (sizeKb <= kPromptAboveKb || GameUtil::isWifi()) return std::nullopt;
    // The whole number of megabytes, shown with one decimal: 15,361 KB gives 15.0M.
    return fmt::format(fmt::runtime(kSizePromptText), SizeText(static_cast<double>(sizeKb / 1024)));
}

void GameStartController::CheckResPatch() {
    // Both kinds land in one folder. Once it is gone, neither stored version is on the device any
    // more, and the resource patch's unpacking would make the folder anew before the data check
    // looks at it (or before a later start does, after a failed try): so both keys go now.
    std::error_code ec;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(PatchFolder(), ec))) {
        engine::Prefs::DeleteKey(VersionKey(PatchKind::Resource));
        engine::Prefs::DeleteKey(VersionKey(PatchKind::Data));
    }
    if (!PatchNeeded(PatchKind::Resource)) {
        CheckDataPatch();
        return;
    }
    const std::int32_t sizeKb = PatchArchive::ResourceSizeKb(RemoteVersion(PatchKind::Resource)).value_or(0);
    if (auto prompt = SizePrompt(sizeKb)) {
        engine::Ref<GameStartController> self(this);
        ShowMessage(*prompt, [self](UIDialogView* source, DialogState state) {
            if (self) self->UpdateDialogCloseDelegate(source, state);
        });
        return;
    }
    m_loadTry = 0;
    StartRoutine(LoadUpdateResPatch(0), "GameStartController.LoadUpdateResPatch");
}

void GameStartController::UpdateDialogCloseDelegate(UIDialogView*, DialogState state) {
    if (state == DialogState::OK) {
        m_loadTry = 0;
        StartRoutine(LoadUpdateResPatch(0), "GameStartController.LoadUpdateResPatch");
    } else {
        // Skipped for this start only: the version key stays, so the next start asks again.
        CheckDataPatch();
    }
}

void GameStartController::CheckDataPatch() {
    if (!PatchNeeded(PatchKind::Data)) {
        StartHandOver();
        return;
    }
    m_loadTry = 0;
    StartRoutine(LoadUpdatePatch(0), "GameStartController.LoadUpdatePatch");
}

void GameStartController::StartHandOver() {
    StartRoutine(Initialize(), "GameStartController.Initialize");
}

engine::Routine GameStartController::LoadUpdateResPatch(float delayTime) {
    return LoadPatch(PatchKind::Resource, delayTime);
}

engine::Routine GameStartController::LoadUpdatePatch(float delayTime) {
    return LoadPatch(PatchKind::Data, delayTime);
}

void GameStartController::LoadUpdateResPatchFail() {
    PatchFailed(PatchKind::Resource);
}

void GameStartController::LoadUpdatePatchFail() {
    PatchFailed(PatchKind::Data);
}

void GameStartController::PatchFailed(PatchKind kind) {
    if (m_loadTry < MaxTryCount) {
        ++m_loadTry;
        if (kind == PatchKind::Resource)
            StartRoutine(LoadUpdateResPatch(waitTime), "GameStartController.LoadUpdateResPatch");
        else
            StartRoutine(LoadUpdatePatch(waitTime), "GameStartController.LoadUpdatePatch");
        return;
    }
    engine::Log::Info(Texts(kind).failLog);
    ShowLoadError(Texts(kind).failText);
}

engine::Routine GameStartController::LoadPatch(PatchKind kind, float delayTime) {
    co_await engine::WaitForSeconds(delayTime);

    const KindTexts texts = Texts(kind);
    const std::string version = RemoteVersion(kind);
    const std::string archive = PatchArchive::LocalFile(kind);
    std::shared_ptr<GameConfig> config = GameConfig::localConfig();
    std::string url;
    std::string why;  // why the download failed; empty while it has not
    if (!config) {
        why = "there is no packaged configuration";
    } else {
        url = PatchArchive::Url(kind, version);
        engine::Log::Info("download:" + url);
    }
    auto show = [&](float progress) {
        SetTick(texts.progress + Percent(progress));
        SetFill(progress);
    };

    // The signature first: it is small, and an archive without one is never unpacked, so it need
    // not be fetched at all.
    std::vector<std::uint8_t> signature;
    if (why.empty()) {
        auto request = engine::WebRequest::Get(PatchArchive::SignatureUrl(url));
        request->SetMaxBytes(PatchSignature::kSignatureBytes);
        auto sending = request->Send();
        while (!request->isDone()) {
            show(0);
            co_await engine::WaitForEndOfFrame();
        }
        if (request->error())
            why = "its signature could not be fetched: " + *request->error();
        else
            signature = request->data();
        request->Dispose();
    }

    if (why.empty()) {
        const auto ceiling = PatchArchive::DownloadCeiling(
            kind == PatchKind::Resource ? PatchArchive::ResourceSizeKb(version) : std::nullopt,
            config->patchMaxBytes);
        auto request = engine::WebRequest::Download(url, archive, ceiling);
        auto sending = request->Send();
        // No time-out: a download ends only with its request.
        while (!request->isDone()) {
            show(request->downloadProgress());
            co_await engine::WaitForEndOfFrame();
        }
        if (request->error()) {
            why = *request->error();
        } else {
            show(request->downloadProgress());
            why = PatchSignature::Check(*request->sha256(), signature, config->patchPublicKey);
            if (!why.empty()) why = "it fails its signature check: " + why;
        }
        request->Dispose();
    }

    if (!why.empty()) {
        // A failed download: a partial or refused archive never stays and nothing is unpacked.
        engine::Log::Warning(
            fmt::format("The {0} patch {1} was not taken: {2}", KindName(kind), version, why));
        RemoveArchive(archive);
        PatchFailed(kind);
        co_return;
    }

    unzipFail = false;
    co_await UnpackFiles(archive, PatchFolder(), false);
    // The unpacker synced what it put in place before it ended, so the key never names a version
    // whose files a power cut could still take.
    if (!unzipFail) engine::Prefs::SetString(VersionKey(kind), version);
    co_await engine::WaitForEndOfFrame();
    RemoveArchive(archive);
    co_await engine::WaitForEndOfFrame();
    if (unzipFail) {
        PatchFailed(kind);
    } else if (kind == PatchKind::Resource) {
        CheckDataPatch();
    } else {
        StartHandOver();
    }
}

engine::Routine GameStartController::UnpackFiles(std::string file, std::string dir, bool) {
    unzipFail = false;
    PatchUnpacker unpacker(std::move(file), std::move(dir));
    while (unpacker.Next() == PatchUnpacker::Step::Batch) {
        SetTick(kUnpackingText + std::to_string(unpacker.batches()));
        co_await engine::WaitForEndOfFrame();
    }
    unzipFail = unpacker.failed();
    SetTick(kUnpackedText);
}

}  // namespace jex
