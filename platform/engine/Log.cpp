/*
 * Keeps one process-wide log behind a single mutex: Write builds an entry, stores it and hands it
 * to each sink, while the sink and entry methods work on the same state under the same lock. The
 * state is built on first use, so lines can be logged during static initialisation.
 */
#include "platform/engine/Log.h"

#include <deque>
#include <map>
#include <mutex>

#include "platform/engine/Object.h"

namespace engine {

namespace {
struct LogState {
    std::mutex mutex;
    std::deque<LogEntry> entries;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
};
LogState& S() {
    static LogState s;
    return s;
}
constexpr std::size_t kMaxEntries = 20000;
}  // namespace

const char* LogTypeName(LogType t) {
    switch (t) {
        case LogType::Info:
            return "info";
        case LogType::Warning:
            return "warning";
        case LogType::Error:
            return "error";
    }
    return "?";
}

void Log::Write(LogType type, const std::string& message, const Object* context) {
    // The context's name is copied here, so the entry stays readable after the object is gone.
    LogEntry e{type, message, context ? context->name() : std::string()};
    auto& s = S();
    // Sinks run under the lock so that every sink sees the lines in the order of the calls.
    std::lock_guard lock(s.mutex);
    // At the limit the oldest line goes: entry 20001 pushes out the first.
    if (s.entries.size() >= kMaxEntries) s.entries.pop_front();
    s.entries.push_back(e);
    // A sink must not call Log itself: the mutex is already held and is not recursive.
    for (auto& [id, sink] : s.sinks) sink(e);
}

void Log::Info(const std::string& m, const Object* c) {
    Write(LogType::Info, m, c);
}
void Log::Warning(const std::string& m, const Object* c) {
    Write(LogType::Warning, m, c);
}
void Log::Error(const std::string& m, const Object* c) {
    Write(LogType::Error, m, c);
}

int Log::AddSink(Sink sink) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

std::vector<LogEntry> Log::Entries() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return {s.entries.begin(), s.entries.end()};
}

void Log::Clear() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.entries.clear();
}

}  // namespace engine
