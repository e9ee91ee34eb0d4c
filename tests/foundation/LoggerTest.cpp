// The scripts' logger: levels, filter, counter, the daily file and its line form, and the writer's
// queue (order, flush at Release, lines after Release).
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "foundation/LogClock.h"
#include "foundation/LoggerHelper.h"
#include "platform/engine/Log.h"
#include "tests/support/TestEngine.h"

using namespace jex::JexLib::Log;
namespace fs = std::filesystem;

namespace {

// Drives the static LoggerHelper and compares the text that reaches the daily log file. A line
// takes its stamp from the replaced clock, passes the level, filter and enabled checks, and is
// queued for the writer, so a test has to flush or release before it reads the file. Levels,
// filter, counter and text providers are static state shared by the calls of a test. After Release
// the file is closed and lines go to the engine log instead, unless the file could never be
// opened.
constexpr LogTime kNoon{2024, 5, 1, 13, 4, 5, 7};
// The same moment as kNoon in the form the log uses: the milliseconds follow a comma and are
// padded to three digits, so 7 becomes 007.
constexpr const char* kStamp = "2024-05-01 13:04:05,007";

// Fixture that gives the logger a clock the test controls, so that stamps and file names can be
// compared exactly.
class Logger : public jextest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The lambda reads the member on each call, so a test moves the clock just by assigning to
        // now. The base SetUp runs first, before the source is replaced.
        LogClock::SetSource([this] { return now; });
    }
    // The date part comes from kNoon and does not follow now.
    std::string file() const { return persistent() + "/log/log_20240501.txt"; }
    // The file after every queued line has been written.
    std::string Written() {
        // Lines wait in the writer's queue, so reading the file without this flush could miss the
        // latest ones.
        LoggerHelper::mLogWriter().Flush();
        return jextest::ReadFile(file());
    }
    LogTime now = kNoon;
};

TEST_F(Logger, LineFormAndFileName) {
    // The second argument false leaves out the caller or stack text, which keeps the expected line
    // free of anything but stamp, level and message.
    LoggerHelper::Info("hello", false);
    EXPECT_EQ(LoggerHelper::mLogWriter().logFilePath(), file());
    EXPECT_EQ(Written(), std::string(kStamp) + " [INFO]: hello\n");
}

TEST_F(Logger, EachOperationsText) {
    // Debug is the operation that adds " Index = n" to its message, with n counted from 1.
    LoggerHelper::Debug("d", false);
    LoggerHelper::Info("i", false);
    LoggerHelper::Warning("w", false);
    LoggerHelper::Error("boom", false);
    LoggerHelper::Critical("c", false);
    std::string s(kStamp);
    EXPECT_EQ(Written(), s + " [DEBUG]: d Index = 1\n" + s + " [INFO]: i\n" + s + " [WARNING]: w\n" + s +
                             " [ERROR]: boom\n\n"  // the entry ends with an empty line
                             + s + " [CRITICAL]: c\n\n");
}

TEST_F(Logger, EachLevelBitLetsOnlyItsOperationWrite) {
    const struct {
        LogLevel level;
        const char* tag;
    } cases[] = {
        {LogLevel::DEBUG, "[DEBUG]"}, {LogLevel::INFO, "[INFO]"},     {LogLevel::WARNING, "[WARNING]"},
        {LogLevel::ERROR, "[ERROR]"}, {LogLevel::EXCEPT, "[EXCEPT]"}, {LogLevel::CRITICAL, "[CRITICAL]"},
    };
    for (auto& c : cases) {
        // The file grows over all six passes, so its size is noted first and only the text added
        // by this pass is examined.
        std::size_t before = Written().size();
        // The counter runs on between calls; from 0 it shows below whether this pass's Debug was
        // counted.
        LoggerHelper::index = 0;
        LoggerHelper::CurrentLogLevels = c.level;
        LoggerHelper::Debug("m", false);
        LoggerHelper::Info("m", false);
        LoggerHelper::Warning("m", false);
        LoggerHelper::Error("m", false);
        LoggerHelper::Except(std::make_exception_ptr(std::runtime_error("m")));
        LoggerHelper::Critical("m", false);
        std::string text = Written().substr(before);
        EXPECT_NE(text.find(c.tag), std::string::npos) << c.tag;
        // The first and last place of the stamp are the same only if it occurs once, so the five
        // other operations wrote nothing.
        EXPECT_EQ(text.find(kStamp), text.rfind(kStamp)) << c.tag << ": more than one line in\n" << text;
        // A Debug call shut out by its level does not use up an index.
        EXPECT_EQ(LoggerHelper::index, c.level == LogLevel::DEBUG ? 1u : 0u) << c.tag;
    }
}

TEST_F(Logger, DebugFilterAndCounter) {
    // Both a filter text that "hidden" does not contain and an unset filter stop the line before
    // it is counted. The empty text set further down lets lines through.
    LoggerHelper::DebugFilterStr = "x";
    LoggerHelper::Debug("hidden", false);
    LoggerHelper::DebugFilterStr = std::nullopt;
    LoggerHelper::Debug("hidden", false);
    EXPECT_EQ(LoggerHelper::index, 0u);

    LoggerHelper::DebugFilterStr = "";
    // Switching the logger off works later than the filter: the Debug line is dropped but still
    // takes index 1, so the next one written carries 2.
    LoggerHelper::logEnabled = false;
    LoggerHelper::Debug("not written, still counted", false);
    LoggerHelper::Info("not written", false);
    EXPECT_EQ(LoggerHelper::index, 1u);
    LoggerHelper::logEnabled = true;
    LoggerHelper::Debug("shown", false);
    EXPECT_EQ(Written(), std::string(kStamp) + " [DEBUG]: shown Index = 2\n");
}

TEST_F(Logger, CallerAndStackTexts) {
    LoggerHelper::SetCallerProvider([] { return LoggerHelper::Caller{"Shop", "Buy"}; });
    LoggerHelper::SetStackProvider([] { return std::string("at a\nat b\n"); });
    // With the second argument left at its default each operation adds its own extra: Info puts
    // "Shop.Buy(): " before the message, Debug puts the stack before it and Error puts the stack
    // after it. Warning is passed false and stays bare.
    LoggerHelper::Info("i");
    LoggerHelper::Warning("w", false);
    LoggerHelper::Debug("d");
    LoggerHelper::Error("e");
    std::string s(kStamp);
    EXPECT_EQ(Written(), s + " [INFO]: Shop.Buy(): i\n" + s + " [WARNING]: w\n" + s +
                             " [DEBUG]: at a\nat b\nd Index = 1\n" + s + " [ERROR]: e\nat a\nat b\n\n");
}

TEST_F(Logger, ExceptTexts) {
    LoggerHelper::SetErrorStackProvider(
        [](const std::exception& e) { return std::string("\n<stack of ") + e.what() + ">"; });
    std::exception_ptr nested;
    try {
        try {
            throw std::runtime_error("disk full");
        } catch (...) {
            // Wraps the "disk full" error that is being handled inside a new "save failed" error,
            // which gives Except a chain of two.
            std::throw_with_nested(std::runtime_error("save failed"));
        }
    } catch (...) {
        nested = std::current_exception();
    }
    // The message is taken from the outer error and the stack from the innermost one, hence "save
    // failed" followed by the stack of "disk full". An error without a nested one supplies both.
    // The optional text goes on a line of its own before the message.
    LoggerHelper::Except(nested, std::nullopt);
    LoggerHelper::Except(std::make_exception_ptr(std::logic_error("bad")), "while loading");
    std::string s(kStamp);
    EXPECT_EQ(Written(), s + " [EXCEPT]: save failed\n<stack of disk full>\n" + s +
                             " [EXCEPT]: while loading\nbad\n<stack of bad>\n");
    EXPECT_THROW(LoggerHelper::Except(nullptr, "x"), std::invalid_argument);
}

TEST_F(Logger, ManyLinesKeepTheirOrder) {
    constexpr int kLines = 5000;
    for (int i = 0; i < kLines; ++i) LoggerHelper::Info("line " + std::to_string(i), false);
    std::istringstream in(Written());
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // The number in each line must match its place, so the loop stops at the first line lost
        // or swapped. The count after it catches lines missing at the end.
        ASSERT_EQ(line, std::string(kStamp) + " [INFO]: line " + std::to_string(n));
        ++n;
    }
    EXPECT_EQ(n, kLines);
}

TEST_F(Logger, ReleaseWritesTheQueueFirstAndLaterLinesGoToTheEngineLog) {
    constexpr int kLines = 2000;
    for (int i = 0; i < kLines; ++i) LoggerHelper::Info("q" + std::to_string(i), false);
    // No Flush here: Release itself has to write the 2000 waiting lines before it closes the file,
    // and the file is read straight afterwards.
    LoggerHelper::Release();
    std::string text = jextest::ReadFile(file());
    EXPECT_EQ(static_cast<int>(std::count(text.begin(), text.end(), '\n')), kLines);
    EXPECT_NE(text.find("[INFO]: q1999\n"), std::string::npos);

    LoggerHelper::Info("after release", false);
    LoggerHelper::Release();  // a second close does nothing
    // A late line is not lost: it appears in the engine log as an error, whatever its own level,
    // and the closed file stays as it was.
    EXPECT_TRUE(Logged(engine::LogType::Error, "[INFO]: after release"));
    EXPECT_EQ(jextest::ReadFile(file()), text);
}

TEST_F(Logger, FileIsChosenOnceAndAppendedTo) {
    // Text already in the day's file must survive, so the writer has to append and not start the
    // file anew.
    jextest::WriteFile(file(), "earlier run\n");
    LoggerHelper::Info("a", false);
    now = {2024, 5, 2, 0, 0, 1, 500};  // past midnight: same file, new stamp
    LoggerHelper::Info("b", false);
    // Line "a" keeps the old stamp although the clock moved before the flush, because the stamp is
    // taken when the line is logged and not when it is written.
    EXPECT_EQ(Written(),
              "earlier run\n" + std::string(kStamp) + " [INFO]: a\n2024-05-02 00:00:01,500 [INFO]: b\n");
    EXPECT_FALSE(fs::exists(persistent() + "/log/log_20240502.txt"));
}

TEST_F(Logger, UnopenableFileLeavesTheLoggerSilent) {
    // A plain file takes the place of the folder, so the log file cannot be created below it.
    jextest::WriteFile(persistent() + "/log", "a file where the folder should be");
    LoggerHelper::Info("dropped", false);
    LoggerHelper::Release();
    // After a normal Release this line would go to the engine log. Here the open had failed, so it
    // is dropped without a word, before and after Release alike.
    LoggerHelper::Info("dropped too", false);
    auto errors = Lines(engine::LogType::Error);
    ASSERT_EQ(errors.size(), 1u);  // the failed open, nothing per line
    EXPECT_EQ(errors[0].find("dropped"), std::string::npos);
}

}  // namespace
