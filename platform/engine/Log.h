#pragma once
// The engine log: info, warning and error lines, each with an optional context object.
// Safe to call from any thread; sinks see lines in the order of the calls.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Object;

enum class LogType { Info, Warning, Error };

struct LogEntry {
    LogType type;
    std::string message;
    std::string context;  // the context object's name, or empty
};

class Log {
  public:
    static void Info(const std::string& message, const Object* context = nullptr);
    static void Warning(const std::string& message, const Object* context = nullptr);
    static void Error(const std::string& message, const Object* context = nullptr);
    static void Write(LogType type, const std::string& message, const Object* context = nullptr);

    using Sink = std::function<void(const LogEntry&)>;
    static int AddSink(Sink s);
    static void RemoveSink(int id);

    // Every line since the last Clear (tests read it).
    static std::vector<LogEntry> Entries();
    static void Clear();
};

const char* LogTypeName(LogType t);

}  // namespace engine
