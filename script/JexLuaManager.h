#pragma once
// The owner of the game's Lua state: starts it with binding progress, fills the module cache from
// the encrypted script bundle, runs "main", and calls the scripts' per-frame hook.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/lua/LuaRef.h"
#include "script/ScriptBundle.h"

namespace jexlua {
class LuaServer;
}

namespace jex {

class JexLuaManager : public engine::Component {
    JEX_COMPONENT(JexLuaManager)
  public:
    // Where the start is. Failed: the script bundle could not be fetched, decrypted or opened;
    // "main" did not run and failure() says why. The start-up reads it.
    enum class LoadState { NotStarted, Binding, Loading, Ready, Failed };

    // The manager on the persistent root, added when missing; null once the root is destroyed.
    static JexLuaManager* Instance();

    // How the last run of "main" went: not run yet, ran, not in the bundle, or failed (it did not
    // compile or raised an error; logged).
    enum class MainState { NotRun, Ran, Missing, Failed };

    bool isReady() const { return m_isReady; }
    // Whether the root's Lua manager is there and ready; unlike Instance, it makes no manager.
    static bool HostReady();
    // Raised right after each run of "main" (whatever it did): the scripts are there from then on.
    // For the one component that may be made before the script host is ready (NativeManager).
    static engine::Event<>& MainHasRun();
    LoadState loadState() const { return state_; }
    MainState mainState() const { return main_; }
    // Why the last start or reload failed: the bundle (state Failed; a reload keeps Ready) or "main"
    // (mainState Missing or Failed); empty after a good one.
    const std::string& failure() const { return failure_; }

    // Starts the state (first time) or reloads the scripts and runs "main" again (when ready).
    // tick receives the binding progress 0..100 and may be empty.
    void Init(std::function<void(int)> tick);

    // Runs the module fn anew and returns its first result; null without a state, for a missing
    // module or a failing chunk (logged).
    jexlua::LuaRef DoFile(const std::string& fn);
    jexlua::CallResult TryDoFile(const std::string& fn);
    jexlua::LuaRef DoString(const std::string& str);
    // The function at a dotted global path, or null; throws std::logic_error before the state exists.
    jexlua::LuaRef GetLuaFunction(const std::string& fn);

    // The per-frame hook: a function, or null for none. Anything else throws std::invalid_argument
    // naming the hook, so a script's mistake fails at the assignment and not every frame after.
    const jexlua::LuaRef& updateFn() const { return m_updateFn; }
    void setUpdateFn(jexlua::LuaRef fn);

    // The module loader: the cached bytes under fn's module key, or null.
    static const std::vector<std::uint8_t>* Loader(const std::string& fn);
    static ScriptCache& luacache();
    // The current Lua state's owner; null before the first Init.
    static jexlua::LuaServer* lua();

  protected:
    void OnFrame() override;
    void OnDestroy() override;

  private:
    void StartState();
    void LoadBundle();
    void Fail(const std::string& reason);
    engine::Routine LoadRoutine();

    bool m_isReady = false;
    jexlua::LuaRef m_updateFn;
    std::function<void(int)> m_tick;
    LoadState state_ = LoadState::NotStarted;
    MainState main_ = MainState::NotRun;
    std::string failure_;
    engine::RoutineHandle loading_;
};

}  // namespace jex
