/*
 * Writes log lines to a file from a background thread, so callers wait for a lock but not for the
 * disk. WriteLog queues a line and wakes the thread, which takes the whole queue as a batch and
 * writes it with the lock released. Flush waits until the queue is empty and no batch is in hand.
 * Release stops intake, lets the thread drain the queue, joins it and then closes the file.
 */
#include "foundation/LogWriter.h"

#include <fmt/format.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "foundation/LogClock.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

namespace jex::JexLib::Log {

LogWriter::LogWriter() {
    LogTime t = LogClock::Now();
    mLogPath = engine::Application::persistentDataPath() + "/log/";
    mLogFilePath = mLogPath + fmt::format(fmt::runtime(mLogFileName),
                                          fmt::format("{:04}{:02}{:02}", t.year, t.month, t.day));
    try {
        std::filesystem::create_directories(mLogPath);
        mFStream = std::fopen(mLogFilePath.c_str(), "ae");
        if (!mFStream) throw std::system_error(errno, std::generic_category(), "cannot open " + mLogFilePath);
        // Started after the file is open, because Run uses mFStream without checking it.
        mThread = std::thread(&LogWriter::Run, this);
        mOpened = true;
    } catch (const std::exception& e) {
        // Reached with an open file when starting the thread failed.
        if (mFStream) {
            std::fclose(mFStream);
            mFStream = nullptr;
        }
        engine::Log::Error(e.what());
    }
}

LogWriter::~LogWriter() {
    try {
        Release();
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    }
}

void LogWriter::WriteLog(std::string msg) {
    {
        std::lock_guard lock(mLocker);
        // Without a file the logger goes on working, silently.
        if (!mOpened) return;
        if (!mClosing) {
            mQueue.push_back(std::move(msg));
            mWake.notify_one();
            return;
        }
    }
    engine::Log::Error("The log file is closed, this line is not written: " + msg);
}

void LogWriter::Flush() {
    std::unique_lock lock(mLocker);
    // An empty queue is not enough: a batch already taken may still be on its way to the file.
    mIdle.wait(lock, [&] { return (mQueue.empty() && !mBusy) || !mOpened; });
}

void LogWriter::Release() {
    // Held to the end, so a second concurrent caller returns only after the first has finished
    // closing.
    std::lock_guard releasing(mReleaseLock);
    {
        std::lock_guard lock(mLocker);
        if (!mOpened || mClosing) return;
        mClosing = true;
    }
    mWake.notify_all();
    // Joined without holding mLocker, which Run needs to take the last batch and leave its loop.
    mThread.join();
    std::FILE* f = mFStream;
    mFStream = nullptr;
    mIdle.notify_all();
    if (std::fclose(f) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot close " + mLogFilePath);
}

void LogWriter::Run() {
    std::unique_lock lock(mLocker);
    for (;;) {
        mWake.wait(lock, [&] { return !mQueue.empty() || mClosing; });
        // Closing ends the thread only once the queue is drained, so no queued line is lost.
        if (mQueue.empty()) break;
        std::deque<std::string> batch;
        batch.swap(mQueue);
        mBusy = true;
        lock.unlock();
        for (const std::string& line : batch) {
            bool ok = std::fwrite(line.data(), 1, line.size(), mFStream) == line.size() &&
                      std::fputc('\n', mFStream) != EOF && std::fflush(mFStream) == 0;
            if (!ok) {
                // Saved at once, since the calls that follow may change errno.
                int err = errno;
                // Clears the stream's error state so the next line gets a fresh try; the failed
                // one is not repeated.
                std::clearerr(mFStream);
                engine::Log::Error(fmt::format("cannot write to {0}: {1}", mLogFilePath,
                                               std::error_code(err, std::generic_category()).message()));
            }
        }
        lock.lock();
        mBusy = false;
        mIdle.notify_all();
    }
}

}  // namespace jex::JexLib::Log
