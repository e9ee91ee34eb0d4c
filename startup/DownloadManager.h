#pragma once
// A queue of web requests for the scripts, run one after another on the persistent object
// "DownloadManager", with a stall time-out and callbacks for each answer, for errors and for the end
// of the queue.
//
//   auto* m = DownloadManager::instance();
//   m->OnError = [](const std::string& e) { ... };      // failed requests, and "timeout"
//   m->OnFinish = [] { ... };                           // the queue ran empty
//   m->Push(std::make_shared<DownloadManager::Request>(url, [](const engine::WebRequestPtr& w) { ... }));
//   m->Excute();
//
// A request that makes no progress for TIME_OUT seconds of scaled time ends the whole queue.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/WebRequest.h"

namespace jex {

class DownloadManager : public engine::Component {
    JEX_COMPONENT(DownloadManager)

  public:
    static constexpr float TIME_OUT = 30.0f;
    static constexpr const char* kObjectName = "DownloadManager";

    using DownloadDelegate = std::function<void(const engine::WebRequestPtr&)>;
    using DownloadErrorDelegate = std::function<void(const std::string&)>;
    using DownloadFinishDelegate = std::function<void()>;
    using Headers = std::map<std::string, std::string>;

    class Request {
      public:
        Request(std::string url, DownloadDelegate del);
        Request(std::string url, DownloadDelegate del, std::shared_ptr<engine::WebForm> form);
        Request(std::string url, DownloadDelegate del, std::vector<std::uint8_t> bytes);
        Request(std::string url, DownloadDelegate del, std::vector<std::uint8_t> bytes, Headers header);

        // With a header: to url with bytes as the body (a GET without bytes) and those headers; else a
        // POST of bytes, else a POST of the form, else a GET. Throws for a header that would forge
        // others (a line break in it).
        engine::WebRequestPtr MakeWWw() const;

        std::string url;
        DownloadDelegate del;
        std::shared_ptr<engine::WebForm> form;
        std::optional<std::vector<std::uint8_t>> bytes;
        std::optional<Headers> header;
    };

    struct TimeOut {
        float beforProgress = 0;
        float beforTime = 0;  // scaled time at which the progress last changed or the clock was set
    };

    // The one manager, made on its own kept object when there is none.
    static DownloadManager* instance();

    void Push(std::shared_ptr<Request> req);
    void Excute();
    // Stops the queue: no more callbacks of this run, the running request disposed, the queue and
    // both callbacks cleared.
    void Dispose();
    float CurrentProgress() const;

    DownloadErrorDelegate OnError;
    DownloadFinishDelegate OnFinish;
    std::deque<std::shared_ptr<Request>> requests;
    engine::WebRequestPtr _www;
    bool isDownloading = false;
    TimeOut timeout;

  protected:
    void OnCreate() override;
    void OnPhysicsStep() override;

  private:
    engine::Routine Run();

    // Counts runs and disposals, so that a run whose callback disposed of it ends there.
    std::uint64_t run_ = 0;
    static inline engine::Ref<DownloadManager> _instance;
};

}  // namespace jex
