// Web requests that stream their body to a file: the file appears whole or not at all, the ceiling
// stops what would pass it, and the digest taken on the way is the body's.
#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/engine/WebRequest.h"
#include "tests/support/HttpServer.h"
#include "tests/support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
using engine::WebRequest;
using engine::WebRequestPtr;
using jextest::HttpServer;
using Result = WebRequest::Result;

// Each byte depends on its index alone, so a shorter body is a prefix of a longer one: Body(1000)
// is how Body(kSize) starts. The i / 7 term keeps the pattern from simply repeating every 256
// bytes, so a lost or shifted block shows. Index 7 gives 917 + 1 = 918, and 918 & 0xff is 150.
std::string Body(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>((i * 131 + i / 7) & 0xff);
    return s;
}

std::array<std::uint8_t, 32> Sha256(const std::string& s) {
    std::array<std::uint8_t, 32> md{};
    SHA256(reinterpret_cast<const unsigned char*>(s.data()), s.size(), md.data());
    return md;
}

class WebDownloadTest : public jextest::EngineTest {
  protected:
    // Only the routes are set here. The tests call server.Start() themselves.
    void SetUp() override {
        EngineTest::SetUp();
        folder = root() / "dl";
        fs::create_directories(folder);
        server.Get("/body", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(Body(kSize), "application/octet-stream");
        });
        server.Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
            // This route announces no length, so a client can only count what arrives. httplib
            // calls the provider again with the offset reached so far: 18 pieces of 16384 bytes
            // make 294912, the next holds the last 5088 because substr stops at the end, and the
            // call at offset 300000 ends the body.
            res.set_chunked_content_provider("application/octet-stream",
                                             [](size_t offset, httplib::DataSink& sink) {
                                                 if (offset >= kSize) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 std::string part = Body(kSize).substr(offset, 16384);
                                                 return sink.write(part.data(), part.size());
                                             });
        });
        server.AddStatus("/missing", 404, "no such patch");
        // Announces 300000 bytes but sends the first 1000, so the transfer ends early.
        server.AddCutShort("/cut", Body(1000), kSize);
        // The first 75000 bytes go out and the other 225000 wait for the gate. The last argument
        // turns chunking off, so the full length is announced and progress can be worked out from
        // it.
        gate = server.AddGated("/gated", Body(kSize / 4), Body(kSize).substr(kSize / 4), false);
    }

    // The download folder holds exactly these names (no temporary file is left behind).
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
        // The order of a directory listing is unspecified, so it is sorted before it is compared.
        std::sort(out.begin(), out.end());
        return out;
    }

    static constexpr std::size_t kSize = 300000;
    fs::path folder;
    HttpServer server;
    std::shared_ptr<jextest::Gate> gate;
};

TEST_F(WebDownloadTest, TheBodyStreamsToTheFileWithItsDigest) {
    server.Start();
    // A ceiling of 0 means no limit. A ceiling equal to the body's size must let it pass, because
    // the limit is the largest size allowed. Both rules are checked with and without an announced
    // length.
    struct Case {
        const char* path;
        std::uint64_t ceiling;
    } cases[] = {{"/body", 0}, {"/body", kSize}, {"/chunked", 0}, {"/chunked", kSize}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " under " + std::to_string(c.ceiling));
        const std::string file = (folder / "res.zip").string();
        jextest::WriteFile(file, "an older archive");  // replaced whole
        auto r = WebRequest::Download(server.Url(c.path), file, c.ceiling);
        r->Send();
        ASSERT_TRUE(StepUntil([&] { return r->isDone(); }));
        ASSERT_EQ(r->result(), Result::Success) << r->error().value_or("");
        // The body went to the file, so none of it is held in memory.
        EXPECT_TRUE(r->data().empty());
        EXPECT_EQ(jextest::ReadFile(file), Body(kSize));
        ASSERT_TRUE(r->sha256());
        EXPECT_EQ(*r->sha256(), Sha256(Body(kSize)));
        EXPECT_EQ(r->downloadedBytes(), kSize);
        EXPECT_EQ(Names(), std::vector<std::string>{"res.zip"});
    }
}

TEST_F(WebDownloadTest, ProgressShowsWhileTheFileIsNotYetInPlace) {
    server.Start();
    const std::string file = (folder / "data.zip").string();
    auto r = WebRequest::Download(server.Url("/gated"), file, 0);
    auto op = r->Send();
    // With the gate closed the count stops at 75000 of 300000, which is the 0.25 expected below.
    ASSERT_TRUE(StepUntil([&] { return r->downloadedBytes() >= kSize / 4; }));
    Step(30);  // held: no time-out of its own ends it
    EXPECT_FALSE(r->isDone());
    EXPECT_NEAR(r->downloadProgress(), 0.25f, 0.01f);
    EXPECT_NEAR(op->progress(), 0.25f, 0.01f);
    EXPECT_FALSE(fs::exists(file));
    gate->Open();
    ASSERT_TRUE(StepUntil([&] { return r->isDone(); }));
    EXPECT_EQ(r->result(), Result::Success);
    EXPECT_EQ(jextest::ReadFile(file), Body(kSize));
}

TEST_F(WebDownloadTest, AFailedDownloadLeavesNoFileAndTheOldOneAsItWas) {
    server.Start();
    struct Case {
        const char* name;
        std::function<WebRequestPtr(const std::string& file)> make;
        Result result;
        std::string errorHas;
        // Runs after Send and before the wait for the end; it stays null where the request fails
        // by itself.
        std::function<void(const WebRequestPtr&)> during = nullptr;
    };
    // This is 150000, a figure the expected messages spell out, so a change of kSize has to be
    // carried into them too.
    const std::uint64_t small = kSize / 2;
    const Case cases[] = {
        {"error status", [&](auto& f) { return WebRequest::Download(server.Url("/missing"), f, 0); },
         Result::ProtocolError, "404"},
        {"cut short", [&](auto& f) { return WebRequest::Download(server.Url("/cut"), f, 0); },
         Result::ConnectionError, ""},
        {"announced length over the ceiling",
         [&](auto& f) { return WebRequest::Download(server.Url("/body"), f, small); },
         Result::ConnectionError, "larger than the limit of 150000 bytes"},
        {"unannounced length passing the ceiling",
         [&](auto& f) { return WebRequest::Download(server.Url("/chunked"), f, small); },
         Result::ConnectionError, "larger than the limit of 150000 bytes"},
        {"aborted part-way", [&](auto& f) { return WebRequest::Download(server.Url("/gated"), f, 0); },
         Result::Aborted, "Request aborted",
         [&](const WebRequestPtr& r) {
             // Waiting for the first bytes makes the abort meet a transfer under way. A failed
             // ASSERT here leaves only the lambda, and the loop below would go on.
             ASSERT_TRUE(StepUntil([&] { return r->downloadedBytes() > 0; }));
             r->Abort();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = (folder / "res.zip").string();
        jextest::WriteFile(file, "the archive before");
        auto r = c.make(file);
        r->Send();
        if (c.during) c.during(r);
        ASSERT_TRUE(StepUntil([&] { return r->isDone(); }));
        EXPECT_EQ(r->result(), c.result);
        EXPECT_NE(r->error().value_or("").find(c.errorHas), std::string::npos) << r->error().value_or("");
        // A digest of part of a body would be misleading, so a failed download offers none.
        EXPECT_FALSE(r->sha256());
        EXPECT_EQ(jextest::ReadFile(file), "the archive before");
        EXPECT_EQ(Names(), std::vector<std::string>{"res.zip"});
    }
}

TEST_F(WebDownloadTest, AFolderThatIsNotThereFailsTheRequestWithTheReason) {
    server.Start();
    // The set-up creates "dl" but not "gone" inside it. The request has to fail before the server
    // sees it, with an error that names the path.
    auto r = WebRequest::Download(server.Url("/body"), (folder / "gone" / "res.zip").string(), 0);
    r->Send();
    ASSERT_TRUE(StepUntil([&] { return r->isDone(); }));
    EXPECT_EQ(r->result(), Result::ConnectionError);
    EXPECT_NE(r->error().value_or("").find("gone/res.zip"), std::string::npos) << r->error().value_or("");
    EXPECT_TRUE(server.received().empty());
}

}  // namespace
