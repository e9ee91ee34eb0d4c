/*
 * Drives web requests against a local HTTP or HTTPS server and checks what the caller sees:
 * result, error text, body, headers, progress and completion. A typical test adds routes, starts
 * the server, sends a request and steps frames until it is done, since completion is reported in a
 * frame and not inside Send. Many tests run a table of cases through one loop, with SCOPED_TRACE
 * naming the case that failed. Gated routes hold back the rest of a body, so a transfer can be
 * examined or aborted at a known point. Later tests cover waits between frames, routines, local
 * files and package assets.
 */
#include "platform/engine/WebRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Time.h"
#include "platform/engine/Wakeup.h"
#include "tests/support/HttpServer.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::AsyncOperationPtr;
using engine::WebForm;
using engine::WebRequest;
using engine::WebRequestPtr;
using jextest::HttpServer;
using Result = WebRequest::Result;

// Copies by length, so NUL bytes inside a std::string survive. A plain literal passed here would
// end at its first NUL.
std::vector<std::uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

// The 256 bytes include NUL, CR and LF, which would expose a body handled as a C string or as text
// lines.
std::string AllByteValues() {
    std::string s;
    for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
    return s;
}

// Keeps a call to WaitUntil honest about what it waited for.
bool WaitBetweenFramesUntil(const std::function<bool()>& done) {
    // No frame is stepped in this loop, so whatever makes done() true happened during the waits
    // alone. The condition is tested before the limit, so one that already holds returns true
    // without waiting; after about 10 seconds the answer is false.
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        engine::Engine::WaitUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(5));
    }
    return true;
}

class WebRequestTest : public jextest::EngineTest {
  protected:
    // Adds the routes that several tests share. The server is not started here, so a test can add
    // its own routes before it calls Start.
    void SetUp() override {
        EngineTest::SetUp();
        server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello world", "text/plain");
        });
        server.Get("/binary", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(AllByteValues(), "application/octet-stream");
        });
        // The parentheses capture the digits as matches[1], so /n/4 answers "number 4".
        server.Get(R"(/n/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("number " + std::string(req.matches[1]), "text/plain");
        });
        server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.body, "application/octet-stream");
        });
        // Answers with the size of the body instead of the body, which keeps the reply tiny after
        // a very large upload.
        server.Post("/size", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::to_string(req.body.size()), "text/plain");
        });
    }

    // Steps frames until r has finished; false when the safety limit ran out first.
    static bool Finish(const WebRequestPtr& r) {
        return StepUntil([&] { return r->isDone(); });
    }

    // A member, so that it outlives the engine reset in TearDown, which closes libcurl's
    // connections to it.
    HttpServer server;
};

// ---- requests that finish ----------------------------------------------------------------------

TEST_F(WebRequestTest, FinishedRequestsCarryTheResponseAndReachTheServerIntact) {
    // bodySeen and contentTypeSeen are what the server must have received, while response is what
    // the client must get back.
    struct Case {
        const char* name;
        std::function<WebRequestPtr(const HttpServer&)> make;
        std::string method, bodySeen, contentTypeSeen, response;
    };
    // The explicit length is needed: built from the bare literal, the string would end at its
    // leading NUL and be empty.
    const std::string nuls("\0\x01\x02\0\xff", 5);
    const std::vector<Case> cases = {
        {"GET text", [](auto& s) { return WebRequest::Get(s.Url("/hello")); }, "GET", "", "", "hello world"},
        {"GET every byte value", [](auto& s) { return WebRequest::Get(s.Url("/binary")); }, "GET", "", "",
         AllByteValues()},
        {"POST bytes with NULs",
         [&](auto& s) { return WebRequest::Post(s.Url("/echo"), Bytes(nuls), "application/x-test"); }, "POST",
         nuls, "application/x-test", nuls},
        {"POST text",
         [](auto& s) { return WebRequest::Post(s.Url("/echo"), R"({"a":1})", "application/json"); }, "POST",
         R"({"a":1})", "application/json", R"({"a":1})"},
        {"POST nothing", [](auto& s) { return WebRequest::Post(s.Url("/echo"), ""); }, "POST", "",
         "application/octet-stream", ""},
    };
    server.Start();
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The server's list of received requests grows from case to case. Comparing with the count
        // before the send shows that this case caused exactly one request, with no silent repeat.
        auto before = server.received().size();
        auto r = c.make(server);
        auto op = r->Send();
        ASSERT_TRUE(Finish(r));
        EXPECT_EQ(r->result(), Result::Success);
        EXPECT_EQ(r->error(), std::nullopt);
        EXPECT_EQ(r->responseCode(), 200);
        EXPECT_EQ(r->text(), c.response);
        // The same body is read as text and as bytes, so neither view may cut it at a NUL.
        EXPECT_EQ(r->data(), Bytes(c.response));
        EXPECT_TRUE(op->isDone());

        auto seen = server.received();
        ASSERT_EQ(seen.size(), before + 1);
        EXPECT_EQ(seen.back().method, c.method);
        EXPECT_EQ(seen.back().body, c.bodySeen);
        EXPECT_EQ(seen.back().header("Content-Type"), c.contentTypeSeen);
    }
}

TEST_F(WebRequestTest, ManyRequestsAtOnceEachGetTheirOwnResponse) {
    server.Start();
    // The test server's listen backlog is small; more would only wait for SYN retries.
    const int count = 6;
    // All six requests are sent before a frame is stepped, so they are under way together. Each
    // URL has its own number in the answer, so a response delivered to the wrong request shows.
    std::vector<WebRequestPtr> requests;
    for (int i = 0; i < count; ++i) {
        requests.push_back(WebRequest::Get(server.Url("/n/" + std::to_string(i))));
        requests.back()->Send();
    }
    ASSERT_TRUE(StepUntil([&] {
        for (auto& r : requests)
            if (!r->isDone()) return false;
        return true;
    }));
    for (int i = 0; i < count; ++i) EXPECT_EQ(requests[i]->text(), "number " + std::to_string(i)) << i;
}

TEST_F(WebRequestTest, FormFieldsAndFilesArriveWithTheirNamesAndTypes) {
    server.Post("/form",
                [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    server.Start();
    // Seven bytes: 0x89, the three letters, NUL, CR and LF. The length is given because the NUL
    // would otherwise end the string after four.
    const std::string picture("\x89PNG\0\r\n", 7);
    WebForm form;
    form.AddField("user", "ada");
    // The value holds characters that separate fields in a URL-encoded form, and a line break
    // followed by two dashes, which is how a multipart delimiter begins. It must arrive unchanged
    // and must not be split into another part.
    form.AddField("note", "a b&c=d\r\n--");
    form.AddBinaryData("avatar", Bytes(picture), "me.png", "image/png");
    // With no file name or type given, the part goes out as file.dat with the type
    // application/octet-stream, as the table below expects.
    form.AddBinaryData("log", Bytes("line 1\n"));
    auto r = WebRequest::Post(server.Url("/form"), form);
    r->Send();
    ASSERT_TRUE(Finish(r));
    ASSERT_EQ(r->error(), std::nullopt);

    auto seen = server.received();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].header("Content-Type").starts_with("multipart/form-data; boundary="));
    struct Expected {
        std::string name, content, filename, contentType;
    };
    const std::vector<Expected> parts = {
        {"user", "ada", "", ""},
        {"note", "a b&c=d\r\n--", "", ""},
        {"avatar", picture, "me.png", "image/png"},
        {"log", "line 1\n", "file.dat", "application/octet-stream"},
    };
    // Equal sizes rule out extra parts, which the look-up by name in the loop would not notice.
    EXPECT_EQ(seen[0].files.size(), parts.size());
    for (auto& p : parts) {
        SCOPED_TRACE(p.name);
        auto it = seen[0].files.find(p.name);
        ASSERT_NE(it, seen[0].files.end());
        EXPECT_EQ(it->second.content, p.content);
        EXPECT_EQ(it->second.filename, p.filename);
        EXPECT_EQ(it->second.content_type, p.contentType);
    }
}

TEST_F(WebRequestTest, HeadersTravelBothWays) {
    server.Get("/headers", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("X-Reply", "yes");
        // Two headers of the same name must both reach the caller; responseHeader joins them in
        // order as "a=1, b=2".
        res.set_header("Set-Cookie", "a=1");
        res.set_header("Set-Cookie", "b=2");
        res.set_content("", "text/plain");
    });
    server.Start();
    auto r = WebRequest::Get(server.Url("/headers"));
    r->SetRequestHeader("X-Token", "abc 123");
    r->SetRequestHeader("x-token", "final");  // names are case-insensitive: this replaces the first
    r->SetRequestHeader("Accept", "application/json");
    r->Send();
    // Headers are fixed once the request is sent. A late one throws instead of being dropped
    // without notice.
    EXPECT_THROW(r->SetRequestHeader("X-Late", "1"), std::logic_error);
    ASSERT_TRUE(Finish(r));

    auto seen = server.received();
    ASSERT_EQ(seen.size(), 1u);
    // A count of 1 shows that the second value replaced the first and was not added beside it.
    EXPECT_EQ(seen[0].headers.count("X-Token"), 1u);
    EXPECT_EQ(seen[0].header("X-Token"), "final");
    // libcurl sends an Accept header of its own by default, so the count also shows that the
    // caller's value took its place.
    EXPECT_EQ(seen[0].headers.count("Accept"), 1u);
    EXPECT_EQ(seen[0].header("Accept"), "application/json");

    EXPECT_EQ(r->responseHeader("X-Reply"), "yes");
    // Response header names are matched without regard to case too.
    EXPECT_EQ(r->responseHeader("x-REPLY"), "yes");
    EXPECT_EQ(r->responseHeader("set-cookie"), "a=1, b=2");
    EXPECT_EQ(r->responseHeader("Content-Type"), "text/plain");
    EXPECT_EQ(r->responseHeader("X-Absent"), std::nullopt);
}

TEST_F(WebRequestTest, HeadersThatCouldForgeOthersAreRefused) {
    // A space or colon is not valid in a header name, and a line break in a name or value would
    // end the header and let the rest be read as another one. The last value is given its length
    // so that the NUL stays inside it.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"", "v"},
        {"X Space", "v"},
        {"X:Colon", "v"},
        {"X-New\r\nLine", "v"},
        {"X-Ok", "a\r\nInjected: 1"},
        {"X-Ok", "a\nb"},
        {"X-Ok", std::string("a\0b", 3)},
    };
    // This request is not sent and needs no server: the refusal comes from SetRequestHeader
    // itself, at the call.
    auto r = WebRequest::Get("http://127.0.0.1/");
    for (auto& [name, value] : bad)
        EXPECT_THROW(r->SetRequestHeader(name, value), std::invalid_argument) << name;
}

TEST_F(WebRequestTest, ProgressFollowsTheAnnouncedLength) {
    struct Case {
        const char* path;
        bool chunked;
        float partialProgress;  // after the first quarter arrived
    };
    // With a known length, 1000 of 4000 bytes is 0.25. A chunked response gives no total, so
    // progress stays at 0 until the end and then becomes 1.
    const std::vector<Case> cases = {{"/known-length", false, 0.25f}, {"/chunked", true, 0.0f}};
    // gates[i] belongs to cases[i], because both are filled and read in the same order.
    std::vector<std::shared_ptr<jextest::Gate>> gates;
    for (auto& c : cases)
        gates.push_back(server.AddGated(c.path, std::string(1000, 'a'), std::string(3000, 'b'), c.chunked));
    server.Start();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].path);
        auto r = WebRequest::Get(server.Url(cases[i].path));
        auto op = r->Send();
        EXPECT_EQ(r->downloadProgress(), 0.0f);
        // The exact count is reliable because the closed gate holds back the other 3000 bytes.
        ASSERT_TRUE(StepUntil([&] { return r->downloadedBytes() == 1000; }));
        EXPECT_FALSE(r->isDone());
        EXPECT_FLOAT_EQ(r->downloadProgress(), cases[i].partialProgress);
        EXPECT_FLOAT_EQ(op->progress(), cases[i].partialProgress);
        gates[i]->Open();
        ASSERT_TRUE(Finish(r));
        EXPECT_EQ(r->error(), std::nullopt);
        EXPECT_EQ(r->downloadedBytes(), 4000u);
        EXPECT_EQ(r->downloadProgress(), 1.0f);
        EXPECT_EQ(r->text(), std::string(1000, 'a') + std::string(3000, 'b'));
    }
}

TEST_F(WebRequestTest, RedirectsAreFollowedButNeverIntoLocalFiles) {
    // The target really exists and holds a recognizable word, so if the redirect were followed,
    // that word would turn up in the response text.
    jextest::WriteFile(root() / "secret.txt", "secret");
    std::string fileUrl = "file://" + (root() / "secret.txt").string();
    server.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    // fileUrl is captured by value, so the handler keeps its own copy for as long as the server
    // holds it.
    server.Get("/to-file",
               [fileUrl](const httplib::Request&, httplib::Response& res) { res.set_redirect(fileUrl); });
    server.Start();

    auto moved = WebRequest::Get(server.Url("/moved"));
    auto toFile = WebRequest::Get(server.Url("/to-file"));
    moved->Send();
    toFile->Send();
    ASSERT_TRUE(Finish(moved));
    ASSERT_TRUE(Finish(toFile));
    EXPECT_EQ(moved->error(), std::nullopt);
    // The code is that of the final response, not of the redirect that led to it.
    EXPECT_EQ(moved->responseCode(), 200);
    EXPECT_EQ(moved->text(), "hello world");
    EXPECT_EQ(toFile->result(), Result::ConnectionError);
    EXPECT_EQ(toFile->text().find("secret"), std::string::npos);
}

// ---- requests that fail ------------------------------------------------------------------------

TEST_F(WebRequestTest, FailuresCarryTheErrorText) {
    server.AddStatus("/missing", 404, "no such thing");
    server.AddStatus("/broken", 500, "oops");
    server.AddStatus("/created", 201, "made");
    server.AddCutShort("/short", std::string(10, 'x'), 100);
    server.Start();
    // Taken once, because both the URL and the expected message have to name the same port.
    const int refused = jextest::RefusedPort();
    struct Case {
        const char* name;
        std::string url;
        Result result;
        std::string error;  // the whole text for HTTP statuses, a part of libcurl's for the rest
        long code;
        std::string body;
    };
    // An error status still gives the caller its code and body. The cut-short case announces 100
    // bytes and sends 10, hence the 90 remaining; it keeps code 200 and the 10 bytes although the
    // result is a connection error. Requests that get no response at all have code 0.
    const std::vector<Case> cases = {
        {"404", server.Url("/missing"), Result::ProtocolError, "HTTP/1.1 404 Not Found", 404,
         "no such thing"},
        {"500", server.Url("/broken"), Result::ProtocolError, "HTTP/1.1 500 Internal Server Error", 500,
         "oops"},
        {"201 is no error", server.Url("/created"), Result::Success, "", 201, "made"},
        {"refused", "http://127.0.0.1:" + std::to_string(refused) + "/x", Result::ConnectionError,
         "Failed to connect to 127.0.0.1 port " + std::to_string(refused), 0, ""},
        {"cut short", server.Url("/short"), Result::ConnectionError,
         "transfer closed with 90 bytes remaining", 200, std::string(10, 'x')},
        {"unknown scheme", "gopher://127.0.0.1/x", Result::ConnectionError, "gopher", 0, ""},
        {"malformed", "http://[::1/x", Result::ConnectionError, "URL", 0, ""},
    };
    // One failed request must not disturb the next, as all the cases run in the same engine.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = WebRequest::Get(c.url);
        auto op = r->Send();
        ASSERT_TRUE(Finish(r));
        EXPECT_TRUE(op->isDone());
        EXPECT_EQ(r->result(), c.result);
        EXPECT_EQ(r->responseCode(), c.code);
        EXPECT_EQ(r->text(), c.body);
        if (c.result == Result::Success) {
            EXPECT_EQ(r->error(), std::nullopt);
        } else if (c.result == Result::ProtocolError) {
            // An HTTP status error is compared whole, while libcurl's messages are searched for a
            // part, since the rest of their wording belongs to the library.
            EXPECT_EQ(r->error(), c.error);
        } else {
            ASSERT_TRUE(r->error());
            EXPECT_NE(r->error()->find(c.error), std::string::npos) << *r->error();
        }
    }
}

// ---- https -------------------------------------------------------------------------------------

TEST_F(WebRequestTest, HttpsPeersAreVerifiedAgainstTheTrustedAuthorities) {
    jextest::TestCertificateAuthority ca;
    const std::string bundle = (root() / "test-ca.pem").string();
    ca.WriteBundle(bundle);
    // How the client is told to trust the test authority: not at all, through SetCaBundle, or
    // through the environment variable.
    enum class Trust { Nothing, Setter, Environment };
    struct Case {
        const char* name;
        bool issuedByCa;
        Trust trust;
        bool succeeds;
    };
    // Success needs both halves: a certificate issued by the test authority and trust in that
    // authority. Trusting it does not help a self-signed server, as the second case shows.
    const std::vector<Case> cases = {
        {"self-signed", false, Trust::Nothing, false},
        {"self-signed, test CA trusted", false, Trust::Setter, false},
        {"issued by an authority nobody trusts", true, Trust::Nothing, false},
        {"issued by the trusted CA", true, Trust::Setter, true},
        {"issued by the CA trusted through JEX_CA_BUNDLE", true, Trust::Environment, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The certificate is given to the server when it is built, so each case needs a server of
        // its own.
        HttpServer tls(c.issuedByCa ? ca.Issue() : jextest::MakeSelfSignedIdentity());
        tls.Get("/secure", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("safe", "text/plain");
        });
        tls.Start();
        // The bundle is set again in each case, so the trust given in one does not carry over into
        // the next.
        WebRequest::SetCaBundle(c.trust == Trust::Setter ? bundle : "");
        if (c.trust == Trust::Environment) setenv("JEX_CA_BUNDLE", bundle.c_str(), 1);
        auto r = WebRequest::Get(tls.Url("/secure"));
        r->Send();
        bool finished = Finish(r);
        // Cleared before the ASSERT, because a failed ASSERT returns from the test at once and
        // would leave the variable set for the tests that run after it.
        unsetenv("JEX_CA_BUNDLE");
        ASSERT_TRUE(finished);
        if (c.succeeds) {
            EXPECT_EQ(r->error(), std::nullopt);
            EXPECT_EQ(r->text(), "safe");
            EXPECT_EQ(tls.received().size(), 1u);
        } else {
            EXPECT_EQ(r->result(), Result::ConnectionError);
            ASSERT_TRUE(r->error());
            EXPECT_NE(r->error()->find("certificate"), std::string::npos) << *r->error();
            // The connection is dropped during the TLS handshake, so no HTTP request may reach the
            // server.
            EXPECT_TRUE(tls.received().empty());
        }
    }
}

TEST_F(WebRequestTest, TrustInATestCaEndsWithTheReset) {
    jextest::TestCertificateAuthority ca;
    const std::string bundle = (root() / "test-ca.pem").string();
    ca.WriteBundle(bundle);
    HttpServer tls(ca.Issue());
    tls.Get("/secure",
            [](const httplib::Request&, httplib::Response& res) { res.set_content("safe", "text/plain"); });
    tls.Start();
    WebRequest::SetCaBundle(bundle);
    // Without this reset the request would succeed, as it does in the "issued by the trusted CA"
    // case above. The failure below therefore shows that the bundle was forgotten.
    engine::ResetStatics();
    auto r = WebRequest::Get(tls.Url("/secure"));
    r->Send();
    ASSERT_TRUE(Finish(r));
    EXPECT_EQ(r->result(), Result::ConnectionError);
}

// ---- aborting ----------------------------------------------------------------------------------

TEST_F(WebRequestTest, AbortEndsTheRequestAtOnceWhateverItsStage) {
    // The moments at which Abort is called: straight after Send, with part of the body received,
    // and once the request is done.
    enum class When { BeforeFirstFrame, WhileTheBodyArrives, AfterItFinished };
    struct Case {
        const char* name;
        When when;
        Result result;
    };
    const std::vector<Case> cases = {
        {"before the first frame", When::BeforeFirstFrame, Result::Aborted},
        {"while the body arrives", When::WhileTheBodyArrives, Result::Aborted},
        {"after it finished", When::AfterItFinished, Result::Success},
    };
    auto gate = server.AddGated("/slow", "first part", "never sent", true);
    server.Start();
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The slow route does not finish by itself, so the case that needs a finished request uses
        // /hello.
        auto r = WebRequest::Get(server.Url(c.when == When::AfterItFinished ? "/hello" : "/slow"));
        auto op = r->Send();
        // Counts the completion callbacks. No frame runs between Abort and the checks, so for an
        // aborted request the callback must come from inside Abort.
        int completions = 0;
        op->OnCompleted([&](engine::AsyncOperation&) { ++completions; });
        if (c.when == When::WhileTheBodyArrives) {
            ASSERT_TRUE(StepUntil([&] { return r->downloadedBytes() > 0; }));
        } else if (c.when == When::AfterItFinished) {
            ASSERT_TRUE(Finish(r));
        }
        // Remembered so that the checks after the extra frames can tell whether data was still
        // added to an ended request.
        auto bytesBefore = r->data().size();

        r->Abort();
        EXPECT_TRUE(r->isDone());
        EXPECT_TRUE(op->isDone());
        EXPECT_EQ(completions, 1);
        // Aborting a finished request changes nothing: its result stays Success and it gets no
        // error text.
        EXPECT_EQ(r->result(), c.result);
        EXPECT_EQ(r->error(),
                  c.result == Result::Aborted ? std::optional<std::string>("Request aborted") : std::nullopt);

        // More frames and a second Abort must neither report completion again nor alter the
        // result.
        Step(10);
        r->Abort();
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(r->result(), c.result);
        EXPECT_EQ(r->data().size(), bytesBefore);
    }
}

TEST_F(WebRequestTest, ARequestIsSentOnceAndNeverAfterAbort) {
    server.Start();
    auto twice = WebRequest::Get(server.Url("/hello"));
    twice->Send();
    // A request object is good for one Send; a second call throws even while the first is still
    // under way.
    EXPECT_THROW(twice->Send(), std::logic_error);
    auto aborted = WebRequest::Get(server.Url("/hello"));
    // Abort also counts on a request that was not sent yet: it ends there, and sending it
    // afterwards throws.
    aborted->Abort();
    EXPECT_EQ(aborted->error(), "Request aborted");
    EXPECT_THROW(aborted->Send(), std::logic_error);
}

TEST_F(WebRequestTest, DisposeAbortsAndFreesTheResponse) {
    server.AddGated("/slow", "first part", "never sent", true);
    server.Start();
    auto r = WebRequest::Get(server.Url("/slow"));
    auto op = r->Send();
    // Bytes must have arrived first, or the empty data() below would prove nothing.
    ASSERT_TRUE(StepUntil([&] { return r->downloadedBytes() > 0; }));
    r->Dispose();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(r->error(), "Request aborted");
    EXPECT_TRUE(r->data().empty());
    // Gives late data a chance to arrive; the freed response must not fill up again.
    Step(5);
    EXPECT_TRUE(r->data().empty());
}

TEST_F(WebRequestTest, ResetAbortsWhatIsInFlightAndLaterRequestsStillRun) {
    server.AddGated("/slow", "first part", "never sent", true);
    server.Start();
    auto r = WebRequest::Get(server.Url("/slow"));
    auto op = r->Send();
    int completions = 0;
    op->OnCompleted([&](engine::AsyncOperation&) { ++completions; });
    ASSERT_TRUE(StepUntil([&] { return r->downloadedBytes() > 0; }));

    // The reset comes in the middle of a transfer. It must end the request as aborted and run its
    // callback before returning, since no frame is stepped before the checks.
    engine::ResetStatics();
    EXPECT_EQ(r->result(), Result::Aborted);
    EXPECT_EQ(completions, 1);

    // Shows that the reset leaves the request machinery usable, and that the old callback does not
    // run a second time while the new request's frames go by.
    auto later = WebRequest::Get(server.Url("/hello"));
    later->Send();
    ASSERT_TRUE(Finish(later));
    EXPECT_EQ(later->text(), "hello world");
    EXPECT_EQ(completions, 1);
}

// ---- the frame loop ----------------------------------------------------------------------------

TEST_F(WebRequestTest, TransfersMoveWhileThePlayerWaitsAndFinishOnlyInAFrame) {
    server.Start();
    // Far more than one pass of libcurl can push, so only the waits between frames can deliver it.
    const std::size_t size = 8u << 20;
    auto r = WebRequest::Post(server.Url("/size"), std::vector<std::uint8_t>(size, 7));
    r->Send();
    // One frame runs after Send. From here to Finish no other does, so the rest of the upload
    // depends on the waits.
    Step();
    ASSERT_TRUE(WaitBetweenFramesUntil([&] { return !server.received().empty(); }));
    EXPECT_EQ(server.received()[0].body.size(), size);

    auto frame = engine::Time::frameCount();
    // Twenty waits of 5 ms leave about 100 ms for the short answer to come back. The request must
    // still not be done, because code that uses it may rely on its state changing only within a
    // frame.
    for (int i = 0; i < 20; ++i)
        engine::Engine::WaitUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(5));
    EXPECT_FALSE(r->isDone());
    ASSERT_TRUE(Finish(r));
    // The frame count has moved on, so the request finished in a stepped frame and not during a
    // wait.
    EXPECT_GT(engine::Time::frameCount(), frame);
    EXPECT_EQ(r->text(), std::to_string(size));
}

TEST_F(WebRequestTest, WaitingBetweenFramesLastsUntilTheDeadline) {
    auto gate = server.AddGated("/slow", "first part", "rest", true);
    server.Start();
    auto idle = WebRequest::Get(server.Url("/hello"));  // made, not sent: the waiter is installed
    // The deadline has to hold in both states: with nothing to poll, and with a transfer whose
    // activity could cut the wait short.
    for (bool inFlight : {false, true}) {
        SCOPED_TRACE(inFlight ? "a request in flight" : "nothing in flight");
        WebRequestPtr r;
        if (inFlight) {
            r = WebRequest::Get(server.Url("/slow"));
            r->Send();
            // Opened before the wait, so the rest of the body is free to arrive during it.
            gate->Open();
        }
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(30);
        engine::Engine::WaitUntil(deadline);
        EXPECT_GE(std::chrono::steady_clock::now(), deadline);
    }
}

// What the player's signal handler does: a wake-up ends the wait between frames at once, in the poll
// of a transfer in flight, and, raised once, every later wait too.
TEST_F(WebRequestTest, AWakeupEndsTheWaitBetweenFramesAtOnce) {
    auto gate = server.AddGated("/never", "first part", "rest", true);  // never opened
    server.Start();
    auto r = WebRequest::Get(server.Url("/never"));
    r->Send();
    Step();
    // Returns how long the wait really took. With a deadline of ten minutes and a bound of five,
    // only an early end can pass, and a slow machine has ample room.
    auto waitTenMinutes = [] {
        const auto start = std::chrono::steady_clock::now();
        engine::Engine::WaitUntil(start + std::chrono::minutes(10));
        return std::chrono::steady_clock::now() - start;
    };
    // The thread may raise the wake-up before the wait begins or while it is polling, and either
    // order must end the wait.
    std::thread raiser([] { engine::Wakeup::Raise(); });  // before the wait or during it
    // An EXPECT, so that a failure still reaches the join; destroying a thread that was not joined
    // would terminate the program.
    EXPECT_LT(waitTenMinutes(), std::chrono::minutes(5));
    raiser.join();
    // The wake-up ends the wait, not the transfer.
    EXPECT_FALSE(r->isDone());
    r->Abort();
    Step();
    // Nothing raises a second wake-up, so this wait ends early because the first one still holds.
    EXPECT_LT(waitTenMinutes(), std::chrono::minutes(5));  // nothing in flight
}

// The request pointer is taken by value, so the coroutine keeps its own share of the request while
// suspended. log and resumedFrame are plain pointers, and what they point to must outlive the
// routine.
engine::Routine FetchAndLog(WebRequestPtr r, std::vector<std::string>* log, std::int64_t* resumedFrame) {
    log->push_back("sending");
    co_await r->Send();
    *resumedFrame = engine::Time::frameCount();
    log->push_back(r->isDone() ? "resumed with " + r->text() : "resumed early");
}

TEST_F(WebRequestTest, ARoutineAwaitingTheRequestResumesInTheFrameItFinishes) {
    server.Start();
    auto* holder = engine::SceneObject::Create("fetcher")->AddComponent<engine::Component>();
    auto r = WebRequest::Get(server.Url("/hello"));
    std::vector<std::string> log;
    // A frame number of -1 stands for "not resumed", so a routine that stays suspended cannot
    // match the frame found below.
    std::int64_t resumedFrame = -1, finishedFrame = -2;
    holder->StartRoutine(FetchAndLog(r, &log, &resumedFrame));
    // StartRoutine runs the routine at once up to its first co_await, so the first entry is there
    // before a frame is stepped.
    EXPECT_EQ(log, std::vector<std::string>{"sending"});
    ASSERT_TRUE(StepUntil([&] { return r->isDone(); }));
    // StepUntil stops at the frame in which the request became done, so the current count is the
    // number of that frame. A routine resumed one frame later would miss the second log entry.
    finishedFrame = engine::Time::frameCount();
    EXPECT_EQ(log, (std::vector<std::string>{"sending", "resumed with hello world"}));
    EXPECT_EQ(resumedFrame, finishedFrame);
}

// ---- files and the package ---------------------------------------------------------------------

TEST_F(WebRequestTest, FileAndPackageUrlsReadFilesAndStayInsideTheAssets) {
    namespace fs = std::filesystem;
    const fs::path assets = fs::path(package()) / "assets";
    jextest::WriteFile(root() / "plain.txt", "plain file");
    jextest::WriteFile(assets / "config.json", R"({"k":1})");
    // The space, percent sign, hash and question mark all have a meaning in URLs. In an asset path
    // they must be taken as plain characters of the file name, without decoding or cutting off a
    // query or fragment.
    jextest::WriteFile(assets / "sub dir" / "50% #off?.txt", "odd name");
    // Lies in the package but beside the assets folder, as the target for both ways out: the ".."
    // path and the symlink.
    jextest::WriteFile(fs::path(package()) / "secret.txt", "secret");
    // The link itself is inside the assets, so checking the path's text alone would not notice
    // that it leads out.
    fs::create_symlink(fs::path(package()) / "secret.txt", assets / "link.txt");
    const std::string streaming = engine::Application::streamingAssetsPath();

    struct Case {
        const char* name;
        std::string url;
        std::optional<std::string> content;  // nothing: the request fails
    };
    const std::vector<Case> cases = {
        {"file://", "file://" + (root() / "plain.txt").string(), "plain file"},
        {"package asset", streaming + "/config.json", R"({"k":1})"},
        {"package asset with an odd name", streaming + "/sub dir/50% #off?.txt", "odd name"},
        {"missing package asset", streaming + "/absent.json", std::nullopt},
        {"missing file", "file://" + (root() / "absent.txt").string(), std::nullopt},
        {"out of the assets with ..", streaming + "/../secret.txt", std::nullopt},
        {"out of the assets by a symlink", streaming + "/link.txt", std::nullopt},
        {"another package", "jar:file:///elsewhere.apk!/assets/config.json", std::nullopt},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = WebRequest::Get(c.url);
        auto op = r->Send();
        // Even a local file is not delivered inside Send. Callers get the same order of events as
        // with a network request and can attach to the operation first.
        EXPECT_FALSE(r->isDone());
        ASSERT_TRUE(Finish(r));
        EXPECT_TRUE(op->isDone());
        if (c.content) {
            EXPECT_EQ(r->result(), Result::Success) << r->error().value_or("");
            EXPECT_EQ(r->text(), *c.content);
            EXPECT_EQ(r->downloadProgress(), 1.0f);
        } else {
            EXPECT_EQ(r->result(), Result::ConnectionError);
            EXPECT_TRUE(r->error());
            // A refused request must not carry the contents along with its error.
            EXPECT_EQ(r->text().find("secret"), std::string::npos);
        }
    }
}
}  // namespace
