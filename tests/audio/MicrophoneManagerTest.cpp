// The voice recorder: blocks read from a real capture, Speex coding, the voice file, its upload as a
// form to a loopback server, and chat messages decoded and played by the sound manager.
#include <gtest/gtest.h>

#include <filesystem>

#include "audio/MicrophoneManager.h"
#include "audio/SoundManager.h"
#include "platform/engine/Microphone.h"
#include "tests/audio/AudioFixture.h"
#include "tests/support/HttpServer.h"

namespace {
using engine::LogType;
using jex::MicrophoneManager;
using jex::SoundManager;

class Voice : public jextest::AudioTest {
  protected:
    void SetUp() override {
        jextest::AudioTest::SetUp();
        engine::Microphone::SetSource(std::make_unique<engine::ToneMicrophoneSource>(440.0, 0.5f));
    }
    // A recording of frames frames of 1/60 s.
    static std::int32_t Record(int frames, double dt = 1.0 / 60) {
        auto* mic = MicrophoneManager::Instance();
        mic->RecordStart();
        Step(frames, dt);
        return mic->RecordEnd();
    }
    static std::vector<std::uint8_t> VoiceFile() {
        auto text = jextest::ReadFile(MicrophoneManager::VoiceFilePath());
        return {text.begin(), text.end()};
    }
};

TEST_F(Voice, HalfASecondReadsTwelveBlocksIntoTheVoiceFile) {
    auto* mic = MicrophoneManager::Instance();
    EXPECT_EQ(mic->GetChannels(), 2);  // no capture buffer yet
    EXPECT_EQ(mic->RecordEnd(), 0);    // nothing was recording
    EXPECT_EQ(Record(30), 84672);      // 12 x 7,056; the last 882 samples are not read
    EXPECT_EQ(mic->GetChannels(), 1);
    EXPECT_FALSE(engine::Microphone::IsRecording(""));
    auto file = VoiceFile();
    EXPECT_EQ(file, mic->encodeBufList());
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.size() % 12, 0u);  // the same bit count for every block of a steady tone

    // Shorter than one block: 0, and the file stays as it was.
    EXPECT_EQ(Record(1, 0.01), 0);
    EXPECT_EQ(VoiceFile(), file);
}

TEST_F(Voice, DecodingGivesTheRecordedBlocksThenSilence) {
    Record(30);
    auto file = VoiceFile();
    engine::AudioClip* exact = MicrophoneManager::DecodeRecord(file, 320 * 12, 1);
    ASSERT_NE(exact, nullptr);
    EXPECT_EQ(exact->name(), "chat");
    EXPECT_EQ(exact->frequency(), 8000);
    EXPECT_EQ(exact->samples(), 3840);
    float peak = 0;
    for (float v : exact->data()) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.2f);  // the tone at half scale comes back, roughly
    EXPECT_LE(peak, 1.0f);

    engine::AudioClip* longer = MicrophoneManager::DecodeRecord(file, 320 * 13, 2);
    EXPECT_EQ(longer->channels(), 2);
    EXPECT_EQ(longer->samples(), 4160);
    // Interleaved from the start: the decoded samples fill the first 3,840 places, then silence.
    for (std::size_t i = 3840; i < longer->data().size(); ++i) ASSERT_EQ(longer->data()[i], 0.0f) << i;

    // Data from outside: too small a size, no data, absurd sizes and channel counts are errors.
    EXPECT_THROW(MicrophoneManager::DecodeRecord(file, 320 * 11, 1), jex::VoiceDataError);
    EXPECT_THROW(MicrophoneManager::DecodeRecord({}, 320, 1), jex::VoiceDataError);
    EXPECT_THROW(MicrophoneManager::DecodeRecord(file, -1, 1), jex::VoiceDataError);
    EXPECT_THROW(MicrophoneManager::DecodeRecord(file, 1 << 30, 1), jex::VoiceDataError);
    EXPECT_THROW(MicrophoneManager::DecodeRecord(file, 3840, 0), std::invalid_argument);
    std::vector<std::uint8_t> junk(5000, 0xff);
    EXPECT_THROW(MicrophoneManager::DecodeRecord(junk, 320, 1), jex::VoiceDataError);
}

TEST_F(Voice, TheUploadIsAFormOfFourFieldsAndTheAnswerReachesTheCallback) {
    auto* mic = MicrophoneManager::Instance();
    bool called = false;
    mic->UploadRecord("http://127.0.0.1:1/", "r", "x", "c", [&](const std::string&) { called = true; });
    EXPECT_TRUE(Logged(LogType::Info, "UploadRecord fail. missing iat.mp3"));
    Step();
    EXPECT_FALSE(called);

    jextest::HttpServer server;
    server.Post("/voice", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("saved", "text/plain");
    });
    server.Start();
    Record(30);
    std::string answer;
    mic->UploadRecord(server.Url("/voice"), "1001", "77", "abc", [&](const std::string& a) { answer = a; });
    ASSERT_TRUE(StepUntil([&] { return !answer.empty(); }));
    EXPECT_EQ(answer, "saved");
    auto got = server.received();
    ASSERT_EQ(got.size(), 1u);
    auto& files = got[0].files;
    EXPECT_EQ(files.size(), 4u);
    EXPECT_EQ(files.find("id")->second.content, "1001");
    EXPECT_EQ(files.find("rand")->second.content, "77");
    EXPECT_EQ(files.find("code")->second.content, "abc");
    auto& audio = files.find("audio")->second;
    EXPECT_EQ(audio.filename, "iat.mp3");
    EXPECT_EQ(audio.content_type, "audio/mp3");
    EXPECT_EQ(audio.content, jextest::ReadFile(MicrophoneManager::VoiceFilePath()));

    // A transfer error reaches the callback as its text.
    answer.clear();
    mic->UploadRecord("http://127.0.0.1:" + std::to_string(jextest::RefusedPort()) + "/", "1", "2", "3",
                      [&](const std::string& a) { answer = a; });
    ASSERT_TRUE(StepUntil([&] { return !answer.empty(); }));
    EXPECT_TRUE(Logged(LogType::Warning, answer));
}

TEST_F(Voice, ChatMessagesDownloadDecodeAndPlayAndBadOnesFreeTheSlot) {
    Record(30);
    const std::string voice = jextest::ReadFile(MicrophoneManager::VoiceFilePath());
    jextest::HttpServer server;
    server.Get("/msg", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(voice, "application/octet-stream");
    });
    server.Get("/junk", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(3000, '\xff'), "application/octet-stream");
    });
    server.AddStatus("/gone", 404);
    server.Start();

    auto chat = SoundManager::PlayChatSound(server.Url("/msg"), 320 * 12, 1);
    EXPECT_EQ(chat->Source->sceneObject()->name(), "Chat");
    EXPECT_TRUE(chat->IsLoading);
    EXPECT_TRUE(Manager()->loadingInProgress());
    ASSERT_TRUE(StepUntil([&] { return !chat->IsLoading; }));
    EXPECT_FALSE(Manager()->loadingInProgress());
    ASSERT_NE(chat->Source->clip.get(), nullptr);
    EXPECT_EQ(chat->Source->clip->name(), "chat");
    EXPECT_TRUE(chat->Source->isPlaying());
    EXPECT_TRUE(Manager()->sounds().empty());  // no effect
    // An effect asked for while a download holds the slot waits for it.
    const std::pair<const char*, const char*> bad[] = {{"/junk", "damaged"}, {"/gone", "404"}};
    for (auto& [path, why] : bad) {
        auto next = SoundManager::PlayChatSound(server.Url(path), 320, 1);
        EXPECT_FALSE(chat->IsValid);  // replaced
        ASSERT_TRUE(StepUntil([&] { return !next->IsLoading; })) << path;
        EXPECT_TRUE(Logged(LogType::Info, "Sound not loaded: " + server.Url(path))) << path;
        EXPECT_FALSE(Manager()->loadingInProgress()) << path;
        chat = next;
    }
    Step();
    EXPECT_EQ(Manager()->chatSound(), nullptr);  // a chat without clip is reaped as finished
}

}  // namespace
