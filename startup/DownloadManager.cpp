#include "startup/DownloadManager.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace jex {

JEX_DEFINE_COMPONENT(DownloadManager, engine::Component, "DownloadManager", nullptr)

namespace {
float Now() {
    return static_cast<float>(engine::Time::time());
}
}  // namespace

DownloadManager::Request::Request(std::string url, DownloadDelegate del)
    : url(std::move(url)), del(std::move(del)) {}

DownloadManager::Request::Request(std::string url, DownloadDelegate del,
                                  std::shared_ptr<engine::WebForm> form)
    : url(std::move(url)), del(std::move(del)), form(std::move(form)) {}

DownloadManager::Request::Request(std::string url, DownloadDelegate del, std::vector<std::uint8_t> bytes)
    : url(std::move(url)), del(std::move(del)), bytes(std::move(bytes)) {}

DownloadManager::Request::Request(std::string url, DownloadDelegate del, std::vector<std::uint8_t> bytes,
                                  Headers header)
    : url(std::move(url)), del(std::move(del)), bytes(std::move(bytes)), header(std::move(header)) {}

engine::WebRequestPtr DownloadManager::Request::MakeWWw() const {
    // A raw body goes as a form post would, as the game servers that take these expect it.
    constexpr const char* kBodyType = "application/x-www-form-urlencoded";
    if (header) {
        auto www = bytes ? engine::WebRequest::Post(url, *bytes, kBodyType) : engine::WebRequest::Get(url);
        for (const auto& [name, value] : *header) www->SetRequestHeader(name, value);
        return www;
    }
    if (bytes) return engine::WebRequest::Post(url, *bytes, kBodyType);
    if (form) return engine::WebRequest::Post(url, *form);
    return engine::WebRequest::Get(url);
}

DownloadManager* DownloadManager::instance() {
    if (_instance) return _instance.get();
    auto* go = engine::SceneObject::Create(kObjectName);
    go->DontDestroyOnLoad();
    _instance = go->AddComponent<DownloadManager>();
    return _instance.get();
}

void DownloadManager::OnCreate() {
    timeout.beforTime = Now();
}

void DownloadManager::Push(std::shared_ptr<Request> req) {
    if (req) requests.push_back(std::move(req));
}

void DownloadManager::Excute() {
    if (isDownloading) {
        engine::Log::Info("aleady downloading...");
        return;
    }
    StartRoutine(Run(), "DownloadManager.Excute");
}

engine::Routine DownloadManager::Run() {
    if (requests.empty()) {
        engine::Log::Warning("no requests");
        co_return;
    }
    const std::uint64_t run = ++run_;
    isDownloading = true;
    setEnabled(true);
    for (;;) {
        if (requests.empty()) {
            // Copies: a callback may replace or clear its own field while it runs.
            if (auto finish = OnFinish) finish();
            if (run != run_) co_return;
            isDownloading = false;
            setEnabled(false);
            co_return;
        }
        std::shared_ptr<Request> req = requests.front();
        requests.pop_front();
        try {
            _www = req->MakeWWw();
        } catch (const std::exception& e) {
            // A request that cannot be made fails alone, as a failed transfer would.
            engine::Log::Error(std::string("DownloadManager: ") + e.what());
            if (auto error = OnError) error(e.what());
            if (run != run_) co_return;
            continue;
        }
        timeout.beforTime = Now();
        engine::WebRequestPtr www = _www;
        co_await www->Send();
        if (www->error() && !www->error()->empty())
            if (auto error = OnError) error(*www->error());
        if (run != run_) co_return;  // disposed of by OnError
        if (auto del = req->del) del(www);
        if (run != run_) co_return;
    }
}

void DownloadManager::OnPhysicsStep() {
    if (!isDownloading) setEnabled(false);
    float now = Now();
    float progress = CurrentProgress();
    // Only a running queue can stall: after a Dispose the clock still shows the old request's start,
    // and a callback set since then must not hear of that.
    if (isDownloading && now - timeout.beforTime > TIME_OUT) {
        if (auto error = OnError) error("timeout");
        Dispose();
        return;
    }
    if (progress != timeout.beforProgress) {
        timeout.beforProgress = progress;
        timeout.beforTime = now;
    }
}

void DownloadManager::Dispose() {
    isDownloading = false;
    ++run_;
    StopAllRoutines();
    // Only the request under way: one that has finished may still be read by whoever its callback
    // handed it to.
    if (_www && !_www->isDone()) _www->Dispose();
    requests.clear();
    OnError = nullptr;
    OnFinish = nullptr;
}

float DownloadManager::CurrentProgress() const {
    return _www ? _www->downloadProgress() : 0.0f;
}

}  // namespace jex
