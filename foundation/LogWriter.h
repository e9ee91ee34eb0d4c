#pragma once
// Appends the script logger's lines to the daily log file. The caller only queues a line; one thread
// of the writer writes the lines in the order they were queued, each flushed as it is written.
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace jex::JexLib::Log {

class LogWriter {
  public:
    // Opens persistent/log/log_<yyyyMMdd>.txt, the date of today by LogClock, for appending. A file that
    // cannot be opened is reported to the engine log; the writer then drops every line.
    LogWriter();
    // Writes what is queued, then closes.
    ~LogWriter();
    LogWriter(const LogWriter&) = delete;
    LogWriter& operator=(const LogWriter&) = delete;

    // Returns at once. After Release the line goes to the engine's error log instead.
    void WriteLog(std::string msg);
    // Waits until every line queued so far is in the file.
    void Flush();
    // Writes what is queued, then closes the file; later lines are not written. Throws
    // std::system_error when closing fails.
    void Release();

    const std::string& logFilePath() const { return mLogFilePath; }

    static constexpr const char* mLogFileName = "log_{0}.txt";

  private:
    void Run();

    std::string mLogPath;
    std::string mLogFilePath;
    std::FILE* mFStream = nullptr;

    std::mutex mLocker;
    std::condition_variable mWake;
    std::condition_variable mIdle;
    std::deque<std::string> mQueue;
    bool mOpened = false;   // set once by the constructor
    bool mBusy = false;     // the thread holds lines taken from the queue
    bool mClosing = false;  // Release has begun: no more lines are taken
    std::mutex mReleaseLock;
    std::thread mThread;
};

}  // namespace jex::JexLib::Log
