#pragma once
// The script-backed manager of the application's life cycle: pause, resume and quit reach the
// module "game.LuaGameManager".
#include "script/ScriptBehaviourBase.h"

namespace jex {

class JexGameManager : public ScriptBehaviourBase {
    JEX_COMPONENT(JexGameManager)
  public:
    static constexpr const char* kModule = "game.LuaGameManager";
    static constexpr const char* kOnAppPause = "on_app_pause";
    static constexpr const char* kOnAppQuit = "on_app_quit";

    static JexGameManager* Instance();
    void Init() {}

  protected:
    void OnCreate() override;
    void OnPause(bool paused) override;
    void OnQuit() override;
    void OnDestroy() override;
};

// Runs a script function once an engine wait instruction is over.
class JexLuaCoroutine : public engine::Component {
    JEX_COMPONENT(JexLuaCoroutine)
  public:
    // Calls func(param) once instruction is over (null: the next frame). A func that is no function
    // or an instruction that is no wait throws jexlua::BadArgument; param may be any value.
    void ExecuteWhen(jexlua::LuaRef instruction, jexlua::LuaRef func, jexlua::LuaRef param);
};

}  // namespace jex
