#pragma once
// A component tied to a Lua module: the module's table is the component's script, the engine's
// events reach the table's functions, and native code calls the table's functions by name.
#include <array>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/lua/LuaRef.h"
#include "script/ScriptBehaviourMethod.h"

namespace jex {

class ScriptBehaviourBase : public engine::Component {
    JEX_COMPONENT(ScriptBehaviourBase)
  public:
    ScriptBehaviourBase() { SetQuietHandlers(kPhysicsStep | kFrame | kLateFrame); }  // no script yet
    const std::string& LuaClassName() const { return m_LuaClassName; }
    // Set before the creation handler runs (templates and subclasses do).
    void SetLuaClassName(std::string name) { m_LuaClassName = std::move(name); }
    const jexlua::LuaRef& GetLuaTable() const { return m_table; }

    // Loads fn as this component's script, unless it already is and forceDoFile is false.
    jexlua::LuaRef DoFile(const std::string& fn, bool forceDoFile = false);

    // Calls func with the elements of args after delayTime seconds of game time. A func that is no
    // function, or args that are neither a table nor null, throw jexlua::BadArgument at once.
    void LuaInvoke(double delayTime, jexlua::LuaRef func, jexlua::LuaRef args);
    // Calls func with the elements of args once the wait instruction ins is over (nil: one frame).
    // Checks its arguments as LuaInvoke does; ins must be a wait instruction or null.
    void RunCoroutine(jexlua::LuaRef ins, jexlua::LuaRef func, jexlua::LuaRef args);
    // Stops the RunCoroutine routine started with these same three objects.
    void CancelCoroutine(const jexlua::LuaRef& ins, const jexlua::LuaRef& func, const jexlua::LuaRef& args);

    // "{0}\nLua (at {2})": the message and the error's source without its last two characters.
    static std::string FormatException(const std::string& message, const std::string& source);
    static std::string FormatException(const jexlua::LuaError& e) {
        return FormatException(e.message, e.source);
    }
    // How a failed script call is logged: FormatException's text, then the Lua traceback on the
    // following lines, so that the whole stack shows and not only the innermost line.
    static std::string FailureText(const jexlua::LuaError& e);

    // The cached event function, called with the table first; null when there is none.
    template <class... A>
    jexlua::LuaRef CallMethod(ScriptBehaviourMethod m, A&&... args) {
        const jexlua::LuaRef& fn = m_mapScriptMethod[static_cast<std::size_t>(m)];
        // The event's own slot first: for an event the script does not handle it is empty, and that
        // answers without touching the table's reference (every component, several times a frame).
        if (fn.isNull() || m_table.isNull()) return nullptr;
        return Report(fn.TryCall(m_table, std::forward<A>(args)...));
    }
    // The table's function of that name, looked up now as the script sees it (through __index),
    // called with the table first.
    template <class... A>
    jexlua::LuaRef CallMethod(const std::string& methodName, A&&... args) {
        jexlua::LuaRef fn = FindFunction(methodName);
        if (fn.isNull()) return nullptr;
        return Report(fn.TryCall(m_table, std::forward<A>(args)...));
    }
    jexlua::LuaRef CallMethodList(const std::string& methodName, const std::vector<jexlua::LuaRef>& args);

    // The Lua names of the events, by value.
    static constexpr const auto& ScriptMethodNames() { return kScriptBehaviourMethodNames; }

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnLateFrame() override;
    void OnDestroy() override;

  public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
    void OnCollisionEnter(engine::Collision& c) override;
    void OnCollisionEnter2D(engine::Collision2D& c) override;
    void OnCollisionStay(engine::Collision& c) override;
    void OnCollisionExit(engine::Collision& c) override;
    void OnCollisionExit2D(engine::Collision2D& c) override;

    std::string m_LuaClassName;

  protected:
    // m_table[name] when it is a function, else null. Looked up as the script would (t[name], so a
    // class-style table's methods are found through its metatable); a lookup that raises counts as
    // no function.
    jexlua::LuaRef FindFunction(std::string_view name) const;
    // Logs a failed script call as a warning (FailureText); the first result or null.
    jexlua::LuaRef Report(const jexlua::CallResult& r);
    // CallMethod(m) for the per-frame events, whose result nobody reads: the call is made straight
    // on the stack and a result object is built only for a failure (reported the same way).
    void CallEvent(ScriptBehaviourMethod m);
    void Load(const std::string& fn);
    void Attach(jexlua::LuaRef table);
    // Tells the engine which of its frame events the script has, once the event slots are filled.
    void ListForScriptEvents();

    jexlua::LuaRef m_table;
    std::array<jexlua::LuaRef, kScriptBehaviourMethodCount> m_mapScriptMethod;
    // The registry slots of the per-frame functions and of the table, owned by the LuaRefs above and
    // valid while the state of m_generation is the running one: the per-frame calls read only these.
    std::array<int, 3> m_frameRefs{LUA_NOREF, LUA_NOREF, LUA_NOREF};
    int m_tableRef = LUA_NOREF;
    std::uint64_t m_generation = 0;
    bool m_attached = false;
    int m_currentLayer = 0;

  private:
    struct Pending {
        jexlua::LuaRef ins, func, args;
        engine::RoutineHandle routine;
    };
    std::vector<Pending> coroutines_;
};

// The plain script-backed component.
class ScriptBehaviour : public ScriptBehaviourBase {
    JEX_COMPONENT(ScriptBehaviour)
};

// A script-backed component on a camera: also forwards the camera's image post-processing.
class ScriptCameraBehaviour : public ScriptBehaviourBase {
    JEX_COMPONENT(ScriptCameraBehaviour)
  public:
    void OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) override;
};

// The elements 1..n of a sequence table (none for nil).
std::vector<jexlua::LuaRef> ElementsOf(const jexlua::LuaRef& args);
// What a call made later needs, checked when it is asked for: func a function, args a table or
// null (a destroyed object counts as null). Throws jexlua::BadArgument naming `function`.
void CheckLaterCall(const char* function, const jexlua::LuaRef& func, const jexlua::LuaRef& args);

}  // namespace jex
