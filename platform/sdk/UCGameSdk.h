#pragma once
// The UC channel plug-in as far as the system calls it: a stand-in that records its calls and the
// parameter dictionaries handed to them, and the lines written to its log. Its answers are platform
// messages to the root object ("onInitSucc", "onLoginSucc", ...), which a test or the simulated
// phone sends; nothing leaves the process.
//
//   SDKParams params;
//   params.Put("gameParams", UCGameParamInfo{.gameId = 1234});
//   UCGameSdk::InitSdk(params);
//   UCGameSdk::record().calls   // {"initSdk"}
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace jexsdk {

enum class UCOrientation { PORTRAIT = 0, LANDSCAPE = 1 };

// The game's settings that the plug-in's init takes.
struct UCGameParamInfo {
    std::int32_t gameId = 0;
    bool enablePayHistory = false;
    bool enableUserChange = false;
    UCOrientation orientation = UCOrientation::PORTRAIT;

    friend bool operator==(const UCGameParamInfo&, const UCGameParamInfo&) = default;
};

// A parameter dictionary of the plug-in: string keys to values, kept in the order they were put.
class SDKParams {
  public:
    using Value = std::variant<std::string, UCGameParamInfo>;
    using Entry = std::pair<std::string, Value>;

    // Sets key to value; a key put again keeps its place and takes the new value.
    void Put(const std::string& key, Value value);
    const Value* Get(const std::string& key) const;
    const std::vector<Entry>& entries() const { return entries_; }

  private:
    std::vector<Entry> entries_;
};

class UCGameSdk {
  public:
    struct Call {
        std::string name;
        SDKParams params;  // empty for the calls without parameters
    };
    struct Record {
        std::vector<Call> calls;
        std::vector<std::string> log;  // the lines written to the plug-in's log
    };

    static void InitSdk(const SDKParams& params);
    static void Login();
    static void Logout();
    static void Exit();
    static void Pay(const SDKParams& params);
    // A line of the plug-in's log.
    static void Log(const std::string& line);

    // What the plug-in was asked since the process started (or the last static reset).
    static const Record& record();
};

}  // namespace jexsdk
