// The download queue against a real loopback server: answers, error statuses, refused connections,
// stalls and slow bodies, stepped frame by frame on the scaled clock.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "platform/engine/Application.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "startup/AbLanguageManager.h"
#include "startup/DownloadManager.h"
#include "tests/support/HttpServer.h"
#include "tests/support/TestEngine.h"

using namespace jex;
using Texts = std::vector<std::string>;

namespace {

// Lets a body out piece by piece, as the test says.
class Pacer {
  public:
    void Release(int pieces) {
        std::lock_guard lock(m_);
        released_ = pieces;
        cv_.notify_all();
    }
    void Close() {
        std::lock_guard lock(m_);
        closed_ = true;
        cv_.notify_all();
    }
    bool WaitFor(int pieces) {
        std::unique_lock lock(m_);
        cv_.wait(lock, [&] { return released_ >= pieces || closed_; });
        return !closed_;
    }

  private:
    std::mutex m_;
    std::condition_variable cv_;
    int released_ = 0;
    bool closed_ = false;
};

constexpr std::size_t kPiece = 1000;
constexpr int kPieces = 4;

class DownloadManagerTest : public jextest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        server.AddStatus("/ok", 200, "fine");
        server.AddStatus("/late", 200, "later");
        server.AddStatus("/missing", 404, "gone");
        stall = server.AddGated("/stall", "", "never", true);
        server.Get("/slow", [p = pacer](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(kPiece * kPieces, "application/octet-stream",
                                     [p](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         int piece = static_cast<int>(offset / kPiece);
                                         if (!p->WaitFor(piece + 1)) return false;
                                         std::string chunk(kPiece, static_cast<char>('a' + piece));
                                         return sink.write(chunk.data(), chunk.size());
                                     });
        });
        server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.body, "text/plain");
        });
        server.Get("/echo", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("", "text/plain");
        });
        server.Start();
        manager = DownloadManager::instance();
        manager->OnError = [this](const std::string& e) { events.push_back("error " + e); };
        manager->OnFinish = [this] { events.push_back("finish"); };
    }
    void TearDown() override {
        pacer->Close();
        stall->Open();
        server.Stop();
        EngineTest::TearDown();
    }

    std::shared_ptr<DownloadManager::Request> Noting(const std::string& path) {
        std::string url = path.starts_with("http") ? path : server.Url(path);
        return std::make_shared<DownloadManager::Request>(url, [this, path](const engine::WebRequestPtr& w) {
            events.push_back("del " + path + " " + (w->error() ? "failed" : w->text()));
        });
    }
    bool Finished() const { return !events.empty() && events.back() == "finish"; }

    jextest::HttpServer server;
    std::shared_ptr<Pacer> pacer = std::make_shared<Pacer>();
    std::shared_ptr<jextest::Gate> stall;
    DownloadManager* manager = nullptr;
    Texts events;
};

}  // namespace

TEST_F(DownloadManagerTest, AnEmptyQueueLogsAndCallsNothing) {
    manager->Excute();
    Step(3);
    EXPECT_TRUE(Logged(engine::LogType::Warning, "no requests"));
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(manager->isDownloading);
    EXPECT_FALSE(manager->enabled());  // idle after its first physics step
}

TEST_F(DownloadManagerTest, RequestsRunInTurnAndFailuresStillReachTheirCallbacks) {
    std::string refused = "http://127.0.0.1:" + std::to_string(jextest::RefusedPort()) + "/x";
    manager->Push(Noting("/missing"));
    manager->Push(Noting(refused));
    auto ok = Noting("/ok");
    auto del = ok->del;
    // A request pushed while the queue runs is served in the same run.
    ok->del = [this, del](const engine::WebRequestPtr& w) {
        del(w);
        manager->Push(Noting("/late"));
    };
    manager->Push(ok);
    manager->Excute();
    EXPECT_TRUE(manager->isDownloading);
    manager->Excute();
    EXPECT_TRUE(Logged(engine::LogType::Info, "aleady downloading..."));
    ASSERT_TRUE(StepUntil([&] { return Finished(); }));
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events[0], "error HTTP/1.1 404 Not Found");
    EXPECT_EQ(events[1], "del /missing failed");
    EXPECT_TRUE(events[2].starts_with("error ")) << events[2];
    EXPECT_EQ(events[3], "del " + refused + " failed");
    EXPECT_EQ((Texts{events.begin() + 4, events.end()}),
              (Texts{"del /ok fine", "del /late later", "finish"}));
    EXPECT_FALSE(manager->isDownloading);
    EXPECT_FALSE(manager->enabled());
    EXPECT_FLOAT_EQ(manager->CurrentProgress(), 1.0f);
    // The callbacks stay for the next run.
    manager->Push(Noting("/ok"));
    manager->Excute();
    ASSERT_TRUE(StepUntil([&] { return events.size() == 9; }));
    EXPECT_EQ(events[7], "del /ok fine");
    EXPECT_EQ(events[8], "finish");
}

TEST_F(DownloadManagerTest, AStallEndsTheWholeQueueAfterThirtySecondsWithoutProgress) {
    // Long after the manager was made: its clock starts again with the request.
    Step(200, 0.5);
    manager->Push(Noting("/stall"));
    manager->Push(Noting("/ok"));
    manager->Excute();
    Step(59, 0.5);  // 29.5 s without progress
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(manager->isDownloading);
    Step(3, 0.5);
    EXPECT_EQ(events, (Texts{"error timeout"}));
    EXPECT_FALSE(manager->isDownloading);
    EXPECT_TRUE(manager->requests.empty());
    EXPECT_FALSE(manager->OnError);
    EXPECT_FALSE(manager->OnFinish);
    ASSERT_TRUE(manager->_www);
    EXPECT_EQ(manager->_www->result(), engine::WebRequest::Result::Aborted);
    // Idle now: a callback set later hears of nothing, however long it waits.
    manager->OnError = [this](const std::string& e) { events.push_back("late error " + e); };
    Step(100, 0.5);
    EXPECT_EQ(events, (Texts{"error timeout"}));
    EXPECT_FALSE(manager->enabled());
}

TEST_F(DownloadManagerTest, ABodyThatKeepsComingNeverTimesOut) {
    manager->Push(Noting("/slow"));
    manager->Excute();
    for (int piece = 1; piece <= kPieces; ++piece) {
        pacer->Release(piece);
        if (piece == kPieces) break;
        ASSERT_TRUE(StepUntil([&] { return manager->CurrentProgress() >= piece / 4.0f; }));
        Step(28, 1.0);  // 28 s of scaled time on one piece, four times over
        EXPECT_TRUE(events.empty()) << events.front();
    }
    ASSERT_TRUE(StepUntil([&] { return Finished(); }));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].size(), std::string("del /slow ").size() + kPiece * kPieces);
    EXPECT_TRUE(events[0].ends_with(std::string(kPiece, 'd')));
}

TEST_F(DownloadManagerTest, DisposingFromACallbackEndsTheRunThere) {
    manager->OnError = [this](const std::string& e) {
        events.push_back("error " + e);
        manager->Dispose();
    };
    manager->Push(Noting("/missing"));
    manager->Push(Noting("/ok"));
    manager->Excute();
    Step(1);
    ASSERT_TRUE(StepUntil([&] { return !manager->isDownloading; }));
    Step(5);
    EXPECT_EQ(events, (Texts{"error HTTP/1.1 404 Not Found"}));
    EXPECT_TRUE(manager->requests.empty());
    // The manager takes a new run afterwards.
    manager->OnFinish = [this] { events.push_back("finish"); };
    manager->Push(Noting("/ok"));
    manager->Excute();
    ASSERT_TRUE(StepUntil([&] { return Finished(); }));
    EXPECT_EQ(events, (Texts{"error HTTP/1.1 404 Not Found", "del /ok fine", "finish"}));
}

TEST_F(DownloadManagerTest, EachKindOfRequestIsSentAsItsFieldsSay) {
    using R = DownloadManager::Request;
    std::vector<std::uint8_t> body{'a', '=', '1'};
    auto form = std::make_shared<engine::WebForm>();
    form->AddField("name", "value");
    const std::string url = server.Url("/echo");
    struct Case {
        std::shared_ptr<R> request;
        const char* method;
        const char* contentType;
        std::string body;
        const char* token;  // the X-Token header, or ""
    };
    const std::vector<Case> cases = {
        {std::make_shared<R>(url, nullptr), "GET", "", "", ""},
        {std::make_shared<R>(url, nullptr, body), "POST", "application/x-www-form-urlencoded", "a=1", ""},
        {std::make_shared<R>(url, nullptr, form), "POST", "multipart/form-data", "", ""},
        {std::make_shared<R>(url, nullptr, body, DownloadManager::Headers{{"X-Token", "t1"}}), "POST", "",
         "a=1", "t1"},
        {[&] {
             auto r = std::make_shared<R>(url, nullptr, body, DownloadManager::Headers{{"X-Token", "t2"}});
             r->bytes.reset();  // a header without a body is a GET
             return r;
         }(),
         "GET", "", "", "t2"},
    };
    for (const Case& c : cases) manager->Push(c.request);
    manager->Excute();
    ASSERT_TRUE(StepUntil([&] { return Finished(); }));
    auto received = server.received();
    ASSERT_EQ(received.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(received[i].method, cases[i].method);
        EXPECT_TRUE(received[i].header("Content-Type").starts_with(cases[i].contentType));
        if (std::string(cases[i].method) == "POST" && !cases[i].body.empty()) {
            EXPECT_EQ(received[i].body, cases[i].body);
        }
        EXPECT_EQ(received[i].header("X-Token"), cases[i].token);
    }
    EXPECT_EQ(received[2].files.count("name"), 1u);
    // A header that would forge others fails that request alone.
    manager->Push(
        std::make_shared<R>(url, nullptr, body, DownloadManager::Headers{{"X-Bad", "a\r\nX-Evil: 1"}}));
    manager->Push(Noting("/ok"));
    manager->Excute();
    ASSERT_TRUE(StepUntil([&] { return events.size() == 4; }));
    EXPECT_TRUE(events[1].starts_with("error ")) << events[1];
    EXPECT_EQ(events[2], "del /ok fine");
}

TEST_F(DownloadManagerTest, TheManagerLivesOnAKeptObjectOfItsOwn) {
    EXPECT_EQ(DownloadManager::instance(), manager);
    EXPECT_EQ(manager->sceneObject()->name(), "DownloadManager");
    auto kept = engine::SceneManager::KeptRoots();
    EXPECT_NE(std::find(kept.begin(), kept.end(), manager->sceneObject()), kept.end());
    engine::DestroyImmediate(manager->sceneObject());
    DownloadManager* again = DownloadManager::instance();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->OnError);
    EXPECT_FLOAT_EQ(DownloadManager::TIME_OUT, 30.0f);
}

TEST_F(DownloadManagerTest, LanguageFolders) {
    const std::pair<int, const char*> folders[] = {
        {0, "/af/"},  {6, "/zh/"},       {10, "/en/"}, {13, "/fu/"}, {26, "/nn/"},
        {40, "/zh/"}, {41, "/zh_Hant/"}, {42, "/zh/"}, {-1, "/zh/"}, {1000, "/zh/"}};
    for (auto [language, folder] : folders)
        EXPECT_EQ(AbLanguageManager::GetLanguageDir(language), folder) << language;
    // Nothing stored: the device's own language.
    EXPECT_EQ(AbLanguageManager::GetCurLanguageDir(), "/zh/");
    engine::Application::SetSystemLanguage(13);
    EXPECT_EQ(AbLanguageManager::LocalLanguage(), 13);
    EXPECT_EQ(AbLanguageManager::GetCurLanguageDir(), "/fu/");
    AbLanguageManager::SetLocalLanguage(41);
    EXPECT_EQ(engine::Prefs::GetInt("Language_Key"), 41);
    EXPECT_EQ(AbLanguageManager::GetCurLanguageDir(), "/zh_Hant/");
    // Read at every call: a value stored by anyone takes effect at once.
    engine::Prefs::SetInt("Language_Key", 77);
    EXPECT_EQ(AbLanguageManager::GetCurLanguageDir(), "/zh/");
}
